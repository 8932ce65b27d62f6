/*
 * Runs the main thread's work in turns. Each runOnce calls the turn observers and picks a wait
 * from the queued tasks and the earliest timer the current mode allows. It then blocks in poll()
 * on an eventfd plus the watched descriptors, runs ready I/O handlers, fires due timers and drains
 * the task queue. Only the task deque, under its mutex, is touched by other threads; timers,
 * watches and observers are plain containers used on the main thread. Watches and observers are
 * held by shared_ptr, so one removed during its own call lives until it returns, and every
 * callback runs inside runGuarded.
 */
#include "Foundation/RunLoop.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <deque>
#include <exception>
#include <limits>
#include <map>
#include <mutex>
#include <vector>

#include "Foundation/Clock.h"
#include "Foundation/Log.h"
#include "Foundation/ProcessReset.h"
#include "Foundation/Timer.h"

namespace fnd {

namespace {

struct Watch {
    int fd = -1;
    unsigned events = 0;
    std::function<void(int, unsigned)> handler;
    // Set while the handler runs; pollOnce then leaves the fd out of nested polls, so a handler is
    // never re-entered for its own descriptor.
    bool running = false;
    // The poll that last reported this watch; a nested turn that already
    // handled newer readiness makes an outer turn's report stale.
    uint64_t lastPoll = 0;
};

// The last guard: code run by the loop should not throw, but if it does the
// failure is logged and the loop carries on.
template <typename Call>
void runGuarded(const char* what, Call&& call)
{
    try {
        call();
    } catch (const std::exception& error) {
        logf("RunLoop: %s threw: %s", what, error.what());
    } catch (...) {
        logf("RunLoop: %s threw a non-standard exception", what);
    }
}

bool modeAllows(RunLoop::Mode loopMode, RunLoop::Mode timerMode)
{
    // A Common timer matches either loop mode; the loop itself is never in Common, because
    // setCurrentMode refuses it.
    return timerMode == RunLoop::Mode::Common || timerMode == loopMode;
}

// The timer to fire next in `mode`, skipping any whose callback is running.
std::shared_ptr<Timer> earliestTimer(const std::vector<std::shared_ptr<Timer>>& timers, RunLoop::Mode mode)
{
    std::shared_ptr<Timer> earliest;
    for (const auto& timer : timers) {
        // A timer whose callback is still running, because the loop was turned from inside it, is
        // passed over so nested turns never fire it again.
        if (timer->isFiring() || !modeAllows(mode, timer->mode()))
            continue;
        // Equal deadlines go to the lower sequence, so timers due at the same moment fire in a
        // stable order.
        if (!earliest || timer->deadline() < earliest->deadline()
            || (timer->deadline() == earliest->deadline() && timer->sequence() < earliest->sequence()))
            earliest = timer;
    }
    return earliest;
}

// Rounds up, so the loop never wakes just before a deadline and spins.
int pollTimeoutMilliseconds(double seconds)
{
    // The negated test also sends NaN to 0, a non-blocking poll; 0.0004 seconds becomes ceil(0.4)
    // = 1 ms rather than 0, infinity becomes poll's -1, and large values stop at INT_MAX.
    if (!(seconds > 0))
        return 0;
    if (std::isinf(seconds))
        return -1;
    return static_cast<int>(std::min(std::ceil(seconds * 1000.0), static_cast<double>(INT_MAX)));
}

short pollEvents(unsigned events)
{
    short result = 0;
    if (events & RunLoop::Readable)
        result |= POLLIN;
    if (events & RunLoop::Writable)
        result |= POLLOUT;
    return result;
}

unsigned readyEvents(short revents, unsigned wanted)
{
    if (revents & (POLLERR | POLLHUP))
        return wanted;
    unsigned ready = 0;
    if (revents & POLLIN)
        ready |= RunLoop::Readable;
    if (revents & POLLOUT)
        ready |= RunLoop::Writable;
    // Masking with the watch's current events drops readiness it no longer asks for, such as
    // POLLOUT after an earlier handler removed Writable through updateWatch.
    return ready & wanted;
}

} // namespace

struct RunLoop::State {
    std::mutex taskMutex;
    std::deque<std::function<void()>> tasks;
    // Written by postFromAnyThread() to wake a loop blocked in poll().
    int wakeFd = -1;

    std::vector<std::shared_ptr<Timer>> timers;
    std::map<WatchId, std::shared_ptr<Watch>> watches;
    WatchId lastWatchId = 0;
    std::map<ObserverId, std::shared_ptr<std::function<void()>>> observers;
    ObserverId lastObserverId = 0;
    uint64_t pollCount = 0;
    bool stopRequested = false;

    bool hasTasks()
    {
        std::lock_guard lock(taskMutex);
        return !tasks.empty();
    }
};

RunLoop& RunLoop::main()
{
    static RunLoop* const loop = new RunLoop;
    return *loop;
}

RunLoop::RunLoop()
    : m_state(std::make_unique<State>())
{
    // Non-blocking so the read after a wake-up cannot block. On failure wakeFd stays negative;
    // poll() ignores a negative entry, so the loop still runs but sleeps through posts until its
    // wait ends or another descriptor is ready.
    m_state->wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_state->wakeFd < 0)
        logf("RunLoop: no wake-up descriptor (%s); posts from other threads wait for the next turn",
             std::strerror(errno));
}

RunLoop::~RunLoop()
{
    if (m_state->wakeFd >= 0)
        ::close(m_state->wakeFd);
}

void RunLoop::async(std::function<void()> task)
{
    std::lock_guard lock(m_state->taskMutex);
    m_state->tasks.push_back(std::move(task));
}

void RunLoop::postFromAnyThread(std::function<void()> task)
{
    bool wasEmpty;
    {
        std::lock_guard lock(m_state->taskMutex);
        wasEmpty = m_state->tasks.empty();
        m_state->tasks.push_back(std::move(task));
    }
    // The loop checks the queue before it blocks, so only the post that makes
    // the queue non-empty has to wake it.
    if (wasEmpty && m_state->wakeFd >= 0) {
        const uint64_t one = 1;
        // An eventfd adds the written value to its counter, so several wake-ups before the loop
        // reads leave one readable state.
        [[maybe_unused]] const ssize_t written = ::write(m_state->wakeFd, &one, sizeof one);
    }
}

std::shared_ptr<Timer> RunLoop::after(double seconds, std::function<void()> task)
{
    return Timer::schedule(seconds, false, [task = std::move(task)](Timer&) { task(); }, Mode::Common);
}

void RunLoop::setCurrentMode(Mode mode)
{
    [[maybe_unused]] static const bool registered =
        ProcessReset::add("run loop mode", [] { main().setCurrentMode(Mode::Default); });
    if (mode == Mode::Common) {
        // Stops debug builds; in other builds the call is logged and ignored, and the mode is left
        // unchanged.
        assert(!"the loop runs in Default or Tracking mode");
        log("RunLoop: setCurrentMode(Common) ignored; the loop runs in Default or Tracking mode");
        return;
    }
    m_mode = mode;
}

RunLoop::WatchId RunLoop::watch(int fd, unsigned events, std::function<void(int, unsigned)> handler)
{
    // Pre-incremented from 0, so the first id is 1 and no id is reused while the loop exists.
    const WatchId id = ++m_state->lastWatchId;
    auto entry = std::make_shared<Watch>();
    entry->fd = fd;
    entry->events = events;
    entry->handler = std::move(handler);
    m_state->watches.emplace(id, std::move(entry));
    return id;
}

void RunLoop::updateWatch(WatchId id, unsigned events)
{
    if (auto found = m_state->watches.find(id); found != m_state->watches.end())
        found->second->events = events;
}

void RunLoop::unwatch(WatchId id)
{
    // Drops only the map's reference; a handler running for this watch keeps its entry alive
    // through pollOnce's local shared_ptr.
    m_state->watches.erase(id);
}

RunLoop::ObserverId RunLoop::addTurnObserver(std::function<void()> observer)
{
    const ObserverId id = ++m_state->lastObserverId;
    m_state->observers.emplace(id, std::make_shared<std::function<void()>>(std::move(observer)));
    return id;
}

void RunLoop::removeTurnObserver(ObserverId id)
{
    m_state->observers.erase(id);
}

void RunLoop::notifyTurnObservers()
{
    // An observer may add or remove observers; one removed before its call is skipped.
    std::vector<std::pair<ObserverId, std::shared_ptr<std::function<void()>>>> observers(
        m_state->observers.begin(), m_state->observers.end());
    for (const auto& [id, observer] : observers) {
        // An observer added during this pass is not in the snapshot, so it first runs on the next
        // turn.
        if (m_state->observers.count(id))
            runGuarded("a turn observer", [&] { (*observer)(); });
    }
}

void RunLoop::run()
{
    while (!m_state->stopRequested)
        runOnce(std::numeric_limits<double>::infinity());
    // Cleared on the way out so an enclosing run() keeps turning: one stop() ends only the
    // innermost run.
    m_state->stopRequested = false;
}

void RunLoop::stop()
{
    m_state->stopRequested = true;
}

bool RunLoop::runOnce(double maxWaitSeconds)
{
    notifyTurnObservers();
    Clock& clock = Clock::current();
    double wait = maxWaitSeconds;
    // Queued tasks make the wait zero, so poll only checks readiness. Otherwise a real clock caps
    // the wait at the earliest allowed timer: due in 0.25 s with an infinite maximum gives 250 ms,
    // and an overdue timer gives a negative wait, which becomes 0.
    if (m_state->hasTasks()) {
        wait = 0;
    } else if (!clock.isVirtual()) {
        if (auto timer = earliestTimer(m_state->timers, m_mode))
            wait = std::min(wait, timer->deadline() - clock.now());
    }
    pollOnce(wait);
    if (!clock.isVirtual())
        fireTimersUntil(Key{}, clock.now());
    drain();
    return !m_state->stopRequested;
}

bool RunLoop::runUntil(const std::function<bool()>& done, double timeoutSeconds)
{
    using std::chrono::steady_clock;
    const auto start = steady_clock::now();
    while (!done()) {
        // Measured on the steady clock, not Clock::current(), so a virtual clock cannot stall the
        // timeout: with 2 s allowed and 1.5 s spent, the next turn waits at most 0.5 s.
        const double left = timeoutSeconds - std::chrono::duration<double>(steady_clock::now() - start).count();
        if (!(left > 0))
            return false;
        runOnce(left);
    }
    return true;
}

void RunLoop::drain()
{
    // Tasks queued by a task during the drain run in this same drain.
    while (runNextTask()) {
    }
}

size_t RunLoop::timerCount() const
{
    return m_state->timers.size();
}

std::optional<double> RunLoop::nextTimerDeadline() const
{
    if (auto timer = earliestTimer(m_state->timers, m_mode))
        return timer->deadline();
    return std::nullopt;
}

bool RunLoop::runNextTask()
{
    std::function<void()> task;
    {
        std::lock_guard lock(m_state->taskMutex);
        if (m_state->tasks.empty())
            return false;
        // Moved out and popped before it runs, with the mutex released, so the task may queue more
        // work, and other threads may post, without deadlock.
        task = std::move(m_state->tasks.front());
        m_state->tasks.pop_front();
    }
    runGuarded("a main-queue task", task);
    return true;
}

void RunLoop::addTimer(Key, std::shared_ptr<Timer> timer)
{
    auto& timers = m_state->timers;
    // A timer appears in the list at most once, however often it is added.
    if (std::find(timers.begin(), timers.end(), timer) == timers.end())
        timers.push_back(std::move(timer));
}

void RunLoop::removeTimer(Key, const Timer& timer)
{
    // Matches by address, since the caller passes the Timer itself; a timer not in the list leaves
    // it unchanged.
    std::erase_if(m_state->timers, [&](const auto& scheduled) { return scheduled.get() == &timer; });
}

void RunLoop::fireTimersUntil(Key, double until)
{
    // The earliest timer is chosen again after each firing, because a timer or a drained task may
    // add, remove or reschedule timers.
    while (auto timer = earliestTimer(m_state->timers, m_mode)) {
        if (!(timer->deadline() <= until))
            break;
        // Moves a virtual clock forward before firing so the callback sees its deadline: clock at
        // 10 with timers due at 11 and 12 and until 12 fires the first at 11, then the second at
        // 12.
        if (auto* clock = dynamic_cast<VirtualClock*>(&Clock::current()); clock && timer->deadline() > clock->now())
            clock->setNow(timer->deadline());
        runGuarded("a timer", [&] { timer->fire(Key{}); });
        drain();
    }
}

void RunLoop::pollOnce(double maxWaitSeconds)
{
    // Slot 0 is always the wake descriptor, so watch i pairs fds[i + 1] with ids[i].
    std::vector<pollfd> fds{{m_state->wakeFd, POLLIN, 0}};
    std::vector<WatchId> ids;
    for (const auto& [id, entry] : m_state->watches) {
        // Watches whose handler is running, or that ask for no events, are left out of this poll.
        if (entry->running || entry->events == 0)
            continue;
        fds.push_back({entry->fd, pollEvents(entry->events), 0});
        ids.push_back(id);
    }
    // A timeout gives 0 and an error such as EINTR gives -1; neither runs handlers nor counts as a
    // poll.
    if (::poll(fds.data(), fds.size(), pollTimeoutMilliseconds(maxWaitSeconds)) <= 0)
        return;
    // Counted only when poll reports something, so a poll nested in a handler always gets a larger
    // number than the one around it.
    const uint64_t thisPoll = ++m_state->pollCount;
    if (fds[0].revents & POLLIN) {
        uint64_t count;
        // Reading empties the eventfd counter, so the next poll blocks again until another post.
        [[maybe_unused]] const ssize_t got = ::read(m_state->wakeFd, &count, sizeof count);
    }
    for (size_t index = 0; index < ids.size(); ++index) {
        const short revents = fds[index + 1].revents;
        if (revents == 0)
            continue;
        // An earlier handler may have removed or changed this watch.
        auto found = m_state->watches.find(ids[index]);
        if (found == m_state->watches.end())
            continue;
        std::shared_ptr<Watch> entry = found->second;
        if (revents & POLLNVAL) {
            logf("RunLoop: fd %d was closed while watched; watch dropped", entry->fd);
            m_state->watches.erase(found);
            continue;
        }
        const unsigned ready = readyEvents(revents, entry->events);
        // A lastPoll newer than this poll means a nested turn inside an earlier handler already
        // served this watch with fresher readiness, so this report is dropped.
        if (ready == 0 || entry->lastPoll > thisPoll)
            continue;
        entry->lastPoll = thisPoll;
        entry->running = true;
        runGuarded("an I/O handler", [&] { entry->handler(entry->fd, ready); });
        entry->running = false;
    }
}

} // namespace fnd
