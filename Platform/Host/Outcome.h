#pragma once
#include <string>
#include <utility>

// What a driver step came to: success, or a failure with a message a person
// can act on ("no visible view shows 登录"). Tests assert on it and print the
// message; tours stop at the first failure and report it with the line.
namespace host {

class Outcome {
public:
    static Outcome success() { return Outcome(); }
    static Outcome failure(std::string message) { return Outcome(std::move(message)); }

    bool succeeded() const { return !m_failed; }
    explicit operator bool() const { return !m_failed; }
    // Empty on success.
    const std::string& message() const { return m_message; }

private:
    Outcome() = default;
    explicit Outcome(std::string message) : m_message(std::move(message)), m_failed(true) {}

    std::string m_message;
    bool m_failed = false;
};

} // namespace host
