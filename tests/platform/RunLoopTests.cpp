/*
 * Exercises fnd::RunLoop::main() under the real clock. It covers the order of queued tasks,
 * exceptions thrown by tasks, posting from other threads and watches on file descriptors. It also
 * covers nested runUntil calls made from tasks and timers, turn observers, timeouts and stop. Pipe
 * supplies nonblocking pipe ends, and readAll empties one. TearDown unwatches what each test
 * watched and drains the queue, so nothing spills into the next test.
 */
#include "Foundation/RunLoop.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "Foundation/Clock.h"
#include "Foundation/Log.h"
#include "Foundation/Timer.h"

namespace {

using fnd::RunLoop;

// Real I/O under the real clock; waits are bounded by runUntil's timeout.
constexpr double kPatience = 5.0;

struct Pipe {
    int read = -1;
    int write = -1;
    Pipe()
    {
        int fds[2];
        // Nonblocking, so readAll stops when the pipe is empty instead of waiting; if creation
        // fails both ends stay -1, which the tests assert against.
        if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
            read = fds[0];
            write = fds[1];
        }
    }
    ~Pipe()
    {
        closeRead();
        closeWrite();
    }
    void closeRead()
    {
        if (read >= 0)
            ::close(read);
        read = -1;
    }
    void closeWrite()
    {
        if (write >= 0)
            ::close(write);
        write = -1;
    }
};

std::string readAll(int fd, bool& endOfFile)
{
    std::string text;
    char buffer[256];
    // Reads until a read returns 0 or less: 0 means end of file, and -1 on the empty nonblocking
    // pipe leaves endOfFile false.
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0) {
            text.append(buffer, static_cast<size_t>(got));
            continue;
        }
        endOfFile = got == 0;
        return text;
    }
}

class RunLoopTest : public ::testing::Test {
protected:
    void SetUp() override { fnd::Clock::install(nullptr); }
    void TearDown() override
    {
        for (auto id : watches)
            loop.unwatch(id);
        loop.drain();
    }

    RunLoop& loop = RunLoop::main();
    std::vector<RunLoop::WatchId> watches;
    std::vector<std::string> events;
};

TEST_F(RunLoopTest, TasksRunInQueueOrderIncludingThoseQueuedWhileDraining)
{
    // a is queued first and b is posted before drain; c and d, queued while a runs, come after b
    // in the order they were queued, and the same drain call runs them.
    loop.async([&] {
        events.push_back("a");
        loop.async([&] { events.push_back("c"); });
        loop.postFromAnyThread([&] { events.push_back("d"); });
    });
    loop.postFromAnyThread([&] { events.push_back("b"); });

    loop.drain();

    EXPECT_EQ(events, (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(RunLoopTest, ThrowingTaskIsLoggedAndLaterTasksStillRun)
{
    std::vector<std::string> lines;
    fnd::LogCapture capture([&](const std::string& line) { lines.push_back(line); });
    // One std::exception and one int are thrown, giving two log lines, and the first line carries
    // the exception's text.
    loop.async([] { throw std::runtime_error("bad reply"); });
    loop.async([] { throw 42; });
    loop.async([&] { events.push_back("after"); });

    loop.drain();

    EXPECT_EQ(events, std::vector<std::string>{"after"});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("bad reply"), std::string::npos);
}

TEST_F(RunLoopTest, TasksPostedFromAnotherThreadRunOnTheMainThreadInOrder)
{
    constexpr int kCount = 1000;
    const auto mainThread = std::this_thread::get_id();
    std::vector<int> order;
    bool allOnMain = true;
    // A thousand posts from another thread must all run on the main thread in the order posted;
    // the thread is joined before the checks.
    std::thread poster([&] {
        for (int index = 0; index < kCount; ++index)
            loop.postFromAnyThread([&, index] {
                allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
                order.push_back(index);
            });
    });

    const bool done = loop.runUntil([&] { return order.size() == kCount; }, kPatience);
    poster.join();

    ASSERT_TRUE(done);
    EXPECT_TRUE(allOnMain);
    for (int index = 0; index < kCount; ++index)
        ASSERT_EQ(order[index], index);
}

TEST_F(RunLoopTest, PostFromAnotherThreadWakesABlockedRun)
{
    // A safety net so a missing wake-up fails the test instead of hanging it.
    bool timedOut = false;
    // run() blocks waiting for work, and only the post from the other thread should end it; the
    // timer is invalidated afterwards so it cannot fire in a later test.
    auto safetyNet = loop.after(kPatience, [&] {
        timedOut = true;
        loop.stop();
    });
    std::thread poster([&] { loop.postFromAnyThread([&] { loop.stop(); }); });

    loop.run();
    poster.join();
    safetyNet->invalidate();

    EXPECT_FALSE(timedOut);
}

TEST_F(RunLoopTest, PipeWatcherDeliversDataThenEndOfFile)
{
    Pipe pipe;
    ASSERT_GE(pipe.read, 0);
    std::string received;
    bool endOfFile = false;
    // Once end of file is reported, the callback unwatches itself from inside its own call;
    // watches.back() is its own id, because it is pushed before the loop runs.
    watches.push_back(loop.watch(pipe.read, RunLoop::Readable, [&](int fd, unsigned ready) {
        EXPECT_EQ(ready, unsigned(RunLoop::Readable));
        received += readAll(fd, endOfFile);
        if (endOfFile)
            loop.unwatch(watches.back());
    }));
    std::thread writer([&] {
        [[maybe_unused]] const ssize_t written = ::write(pipe.write, "hello", 5);
        pipe.closeWrite();
    });

    const bool done = loop.runUntil([&] { return endOfFile; }, kPatience);
    writer.join();

    ASSERT_TRUE(done);
    EXPECT_EQ(received, "hello");
}

TEST_F(RunLoopTest, WatcherFollowsUpdatedEventsAndStopsAfterUnwatch)
{
    Pipe pipe;
    ASSERT_GE(pipe.write, 0);
    std::vector<unsigned> calls;
    // A watch asking for no events is never called; after updateWatch, the empty pipe's write end
    // is writable at once, so one zero-timeout turn gives one call.
    const auto id = loop.watch(pipe.write, 0, [&](int, unsigned ready) { calls.push_back(ready); });
    watches.push_back(id);

    struct Step {
        const char* name;
        void (*change)(RunLoop&, RunLoop::WatchId);
        size_t expectedCalls;
    };
    const Step steps[] = {
        {"no events asked", [](RunLoop&, RunLoop::WatchId) {}, 0},
        {"writable asked", [](RunLoop& l, RunLoop::WatchId w) { l.updateWatch(w, RunLoop::Writable); }, 1},
        {"unwatched", [](RunLoop& l, RunLoop::WatchId w) { l.unwatch(w); }, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(loop, id);
        loop.runOnce(0);
        EXPECT_EQ(calls.size(), step.expectedCalls);
    }
    EXPECT_EQ(calls, std::vector<unsigned>{RunLoop::Writable});
}

TEST_F(RunLoopTest, WatchOnAClosedFdIsDroppedWithOneLogLine)
{
    std::vector<std::string> lines;
    fnd::LogCapture capture([&](const std::string& line) { lines.push_back(line); });
    int calls = 0;
    {
        Pipe pipe;
        watches.push_back(loop.watch(pipe.read, RunLoop::Readable, [&](int, unsigned) { ++calls; }));
    }

    loop.runOnce(0);
    loop.runOnce(0);

    EXPECT_EQ(calls, 0);
    EXPECT_EQ(lines.size(), 1u);
}

TEST_F(RunLoopTest, TaskWaitingSynchronouslyOnIoRunsTheLoopReentrantly)
{
    Pipe pipe;
    ASSERT_GE(pipe.read, 0);
    std::string reply;
    bool endOfFile = false;
    watches.push_back(loop.watch(pipe.read, RunLoop::Readable, [&](int fd, unsigned) {
        reply += readAll(fd, endOfFile);
        events.push_back("io");
    }));
    // This task waits inside the loop, and its nested turns run the next task, which starts the
    // writer; the watch then reads ok and the wait returns true.
    loop.async([&] {
        events.push_back("request");
        const bool answered = loop.runUntil([&] { return !reply.empty(); }, kPatience);
        events.push_back(answered ? "answered:" + reply : "timed out");
    });
    // Runs inside the waiting task's nested turns, and only then does the reply come.
    std::thread server;
    loop.async([&] {
        events.push_back("queued behind");
        server = std::thread([&] { [[maybe_unused]] const ssize_t written = ::write(pipe.write, "ok", 2); });
    });

    loop.drain();
    server.join();

    EXPECT_EQ(events, (std::vector<std::string>{"request", "queued behind", "io", "answered:ok"}));
}

TEST_F(RunLoopTest, TimerWaitingInsideItsCallbackIsNotReentered)
{
    int depth = 0;
    int deepest = 0;
    int ticks = 0;
    bool otherFired = false;
    // The repeating 5 ms timer waits on its first tick for the 20 ms one, across several of its
    // own intervals; deepest staying 1 shows it is not fired again while its callback is running.
    auto other = fnd::Timer::schedule(0.02, false, [&](fnd::Timer&) { otherFired = true; });
    auto ticking = fnd::Timer::schedule(0.005, true, [&](fnd::Timer&) {
        ++ticks;
        deepest = std::max(deepest, ++depth);
        if (ticks == 1)
            loop.runUntil([&] { return otherFired; }, kPatience); // spans several intervals
        --depth;
    });

    const bool done = loop.runUntil([&] { return ticks >= 3; }, kPatience);
    ticking->invalidate();
    other->invalidate();

    ASSERT_TRUE(done);
    EXPECT_TRUE(otherFired);
    EXPECT_EQ(deepest, 1);
}

// A task that waits on the loop still lets observers (a host drawing frames)
// run in its nested turns, before each turn waits.
TEST_F(RunLoopTest, TurnObserversRunInTurnsNestedInsideATask)
{
    bool waiting = false;
    const RunLoop::ObserverId id = loop.addTurnObserver([&] {
        events.push_back(waiting ? "observer while waiting" : "observer");
    });
    const RunLoop::ObserverId removedAtOnce = loop.addTurnObserver([&] { events.push_back("removed"); });
    loop.removeTurnObserver(removedAtOnce);
    loop.async([&] {
        events.push_back("task");
        waiting = true;
        loop.runUntil([] { return false; }, 0.01);
        waiting = false;
    });

    // This turn runs the observer and then the task, whose 0.01 s nested wait runs the observer at
    // each turn; after removal the second turn adds nothing, so every event after the first two is
    // an observer while waiting.
    loop.runOnce(0);
    loop.removeTurnObserver(id);
    loop.runOnce(0);

    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[0], "observer");
    EXPECT_EQ(events[1], "task");
    EXPECT_EQ(std::count(events.begin(), events.end(), "observer while waiting"),
              static_cast<long>(events.size()) - 2);
}

TEST_F(RunLoopTest, RunUntilGivesUpAfterItsTimeout)
{
    const double begun = fnd::RealClock().now();
    // A condition that never holds returns false, and not before 0.05 s of real time.
    EXPECT_FALSE(loop.runUntil([] { return false; }, 0.05));
    EXPECT_GE(fnd::RealClock().now() - begun, 0.05);
}

TEST_F(RunLoopTest, StopEndsRunAfterTheCurrentTurnOnly)
{
    loop.async([&] {
        events.push_back("a");
        loop.stop();
    });
    loop.async([&] { events.push_back("b"); });

    // stop() in a ends run() only after the turn in progress, so b, also queued for that turn,
    // still runs.
    loop.run();

    EXPECT_EQ(events, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(loop.runOnce(0)) << "the stop was used up by the run it ended";
}

} // namespace
