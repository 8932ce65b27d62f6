#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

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
//
// Re-entrancy: a task, timer or I/O handler may turn the loop itself (runOnce,
// runUntil, run) to wait for real I/O. The nested turns run other tasks, timers
// and handlers as usual, but never re-enter the timer or handler that is still
// running. A task that throws is logged and the loop carries on.
//
// Turn observers run at the start of every runOnce(), nested turns included,
// before the loop waits: where a host reads input and draws the frame that
// earlier work changed, so the window stays alive while code waits on the loop.
namespace fnd {

class Timer;

class RunLoop {
public:
    enum class Mode { Default, Tracking, Common };
    enum IoEvent : unsigned { Readable = 1, Writable = 2 };
    using WatchId = uint64_t;
    using ObserverId = uint64_t;

    // Made on first use and never destroyed, so that worker threads may still
    // post to it while the process exits.
    static RunLoop& main();

    void async(std::function<void()> task);
    // Thread-safe: queues `task` for the main thread and wakes the loop. Tasks
    // from async() and from here run in the order they were queued.
    void postFromAnyThread(std::function<void()> task);
    // A one-shot timer in Common mode; keep the result to cancel it.
    std::shared_ptr<Timer> after(double seconds, std::function<void()> task);

    Mode currentMode() const { return m_mode; }
    // Default or Tracking (Common is not a mode the loop can be in).
    void setCurrentMode(Mode mode);

    // Calls `handler` on the main thread when `fd` is ready for `events`. An
    // error or hang-up on `fd` reports every event asked for, so the handler's
    // next read or write sees it. A watched fd that gets closed is dropped with
    // a log line. The caller keeps owning `fd`.
    WatchId watch(int fd, unsigned events, std::function<void(int fd, unsigned readyEvents)> handler);
    void updateWatch(WatchId id, unsigned events);
    // Harmless for an unknown id, and from inside the handler.
    void unwatch(WatchId id);

    // Calls `observer` at the start of every turn (see above). A turn nested
    // inside an observer calls it again, so an observer guards what must not nest.
    ObserverId addTurnObserver(std::function<void()> observer);
    // Harmless for an unknown id, and from inside an observer.
    void removeTurnObserver(ObserverId id);

    // Turns the loop until stop() is called.
    void run();
    // Makes the innermost run() return after its current turn; when none is
    // running, the next run() returns at once.
    void stop();
    // One turn: waits at most `maxWaitSeconds` for I/O, a task or a due timer,
    // then runs what is ready. Returns false once stop() was called. Under a
    // virtual clock it polls I/O but neither waits for nor fires timers.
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
    // allows it, running the main queue after each. Under a virtual clock it
    // sets the clock to each deadline as it goes (never backwards).
    void fireTimersUntil(Key, double until);

    ~RunLoop();

private:
    friend class DriverAccess;

    RunLoop();
    size_t timerCount() const;
    std::optional<double> nextTimerDeadline() const;
    // Waits up to `maxWaitSeconds` for I/O or a wake-up and runs ready handlers.
    void pollOnce(double maxWaitSeconds);
    bool runNextTask();
    void notifyTurnObservers();

    struct State;
    std::unique_ptr<State> m_state;
    Mode m_mode = Mode::Default;
};

// The main queue as a named object for code that reads "dispatch to the main queue".
inline RunLoop& mainQueue() { return RunLoop::main(); }

} // namespace fnd
