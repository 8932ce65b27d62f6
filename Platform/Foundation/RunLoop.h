#pragma once
#include <cstdint>
#include <functional>
#include <memory>

// The main thread's loop: main-queue tasks, timers and I/O watchers.
// Everything but postFromAnyThread() must be called on the main thread.
//
//   fnd::RunLoop::main().async([] { ... });            // "queued on the main queue"
//   fnd::RunLoop::main().after(0.5, [] { ... });        // once, half a second later
//   fnd::Timer::schedule(1.0, true, tick, RunLoop::Mode::Common);
//
// Modes: the loop is in Default mode, or in Tracking mode while a finger drags a
// scroll view. A timer scheduled for Default fires only in Default mode; one
// scheduled for Common fires in both. A timer that comes due in the wrong mode
// waits until the mode allows it.
namespace fnd {

class Timer;

class RunLoop {
public:
    enum class Mode { Default, Tracking, Common };
    enum IoEvent : unsigned { Readable = 1, Writable = 2 };
    using WatchId = uint64_t;

    static RunLoop& main();

    void async(std::function<void()> task);
    // Thread-safe: queues `task` for the main thread and wakes the loop.
    void postFromAnyThread(std::function<void()> task);
    // A one-shot timer in Common mode; keep the result to cancel it.
    std::shared_ptr<Timer> after(double seconds, std::function<void()> task);

    Mode currentMode() const { return m_mode; }
    // Default or Tracking (Common is not a mode the loop can be in).
    void setCurrentMode(Mode mode);

    // Calls `handler` on the main thread when `fd` is ready for `events`.
    WatchId watch(int fd, unsigned events, std::function<void(int fd, unsigned readyEvents)> handler);
    void updateWatch(WatchId id, unsigned events);
    void unwatch(WatchId id);

    // Runs until stop() is called.
    void run();
    void stop();
    // One turn: waits at most `maxWaitSeconds` for I/O, a task or a due timer,
    // then runs what is ready. Returns false once stop() was called.
    bool runOnce(double maxWaitSeconds);
    // Turns the loop until `done()` holds or `timeoutSeconds` of real time pass;
    // returns done(). For tests and synchronous calls that wait on real I/O.
    bool runUntil(const std::function<bool()>& done, double timeoutSeconds);
    // Runs queued tasks (not timers) until the queue is empty, without waiting.
    void drain();

    // Used by the timer and the virtual clock.
    struct Key {
    private:
        Key() = default;
        friend class RunLoop;
        friend class Timer;
        friend class VirtualClock;
    };
    void addTimer(Key, std::shared_ptr<Timer> timer);
    void removeTimer(Key, const Timer& timer);
    // Fires, in deadline order, every timer due at or before `until` whose mode
    // allows it, setting the virtual clock to each deadline as it goes.
    void fireTimersUntil(Key, double until);

    ~RunLoop();

private:
    RunLoop();
    struct State;
    std::unique_ptr<State> m_state;
    Mode m_mode = Mode::Default;
};

// The main queue as a named object for code that reads "dispatch to the main queue".
inline RunLoop& mainQueue() { return RunLoop::main(); }

} // namespace fnd
