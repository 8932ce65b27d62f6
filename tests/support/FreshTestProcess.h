#pragma once
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>

// A role played in a fresh copy of the test program: started with fork and at
// once exec, so that the child begins with one thread and none of the state
// the tests run before it left in this process (a fork alone copies a process
// whose other threads may hold locks the child then waits on for ever). The
// child plays its role before any test runs and exits with the role's status.
// Parent and child talk over two pipes, a line at a time.
//
//   const bool registered = FreshTestProcess::addRole("sender", [](FreshTestProcess::Lines& parent) {
//       parent.write(parent.read().value_or("") + " seen");
//       return 0;
//   });
//   FreshTestProcess child("sender");
//   child.write("hello");
//   std::optional<std::string> answer = child.read(); // "hello seen"
class FreshTestProcess {
public:
    // One end of the two pipes.
    class Lines {
    public:
        Lines(int in, int out) : m_in(in), m_out(out) {}
        // The next line without its "\n"; nullopt at the end of the pipe.
        std::optional<std::string> read() const;
        // False when the other end is gone.
        bool write(const std::string& line) const;

    private:
        int m_in;
        int m_out;
    };
    using Role = std::function<int(Lines& parent)>;

    // Registers `role` under `name`; call it at namespace scope, before main runs.
    static bool addRole(const std::string& name, Role role);

    // Starts the child playing `name`; isRunning() tells whether it started.
    explicit FreshTestProcess(const std::string& name);
    // Kills the child if it still runs.
    ~FreshTestProcess();
    FreshTestProcess(const FreshTestProcess&) = delete;
    FreshTestProcess& operator=(const FreshTestProcess&) = delete;

    bool isRunning() const { return m_pid > 0; }
    std::optional<std::string> read() const { return m_lines.read(); }
    bool write(const std::string& line) const { return m_lines.write(line); }
    // Ends the child with SIGKILL, as a phone ends an application, and waits for it.
    void kill();
    // Waits for the child to end by itself; its status as waitpid() gives it
    // (WIFEXITED, WEXITSTATUS, WTERMSIG), or -1 when it was not running.
    int wait();

private:
    pid_t m_pid = -1;
    int m_toChild = -1;
    int m_fromChild = -1;
    Lines m_lines{-1, -1};
};
