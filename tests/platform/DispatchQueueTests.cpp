/*
 * Tests serial and global dispatch queues against the main run loop. Tasks record their value and
 * thread through the fixture's recorder, and results come back to the main loop through
 * postFromAnyThread and runUntil. Inline mode turns the queued tasks into posts on the main loop,
 * so that test drains the loop to run them. Destroying a serial queue finishes its queued tasks
 * first, even when the last owner is the queue's own task, and a throwing task is logged while the
 * tasks after it still run.
 */
#include "Foundation/DispatchQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "Foundation/Clock.h"
#include "Foundation/Log.h"
#include "Foundation/RunLoop.h"

namespace {

using fnd::DispatchQueue;
using fnd::RunLoop;

// Seconds that runUntil may wait before a test gives up instead of hanging.
constexpr double kPatience = 5.0;

class DispatchQueueTest : public ::testing::Test {
protected:
    void SetUp() override { fnd::Clock::install(nullptr); }
    // Turning inline mode off and draining the main loop keeps posts from one test, which capture
    // its locals by reference, from running during the next test.
    void TearDown() override
    {
        DispatchQueue::setRunsInline(false);
        RunLoop::main().drain();
    }

    std::mutex mutex;
    std::vector<int> order;
    std::set<std::thread::id> threads;

    // Guarded by the mutex because global-queue tasks may run on several threads at once.
    std::function<void()> recorder(int value)
    {
        return [this, value] {
            std::lock_guard lock(mutex);
            order.push_back(value);
            threads.insert(std::this_thread::get_id());
        };
    }
};

TEST_F(DispatchQueueTest, SerialQueueRunsTasksInOrderOnOneBackgroundThread)
{
    auto queue = DispatchQueue::createSerial("sorting");
    for (int index = 0; index < 200; ++index)
        queue->async(recorder(index));
    queue->waitUntilIdle();

    ASSERT_EQ(order.size(), 200u);
    for (int index = 0; index < 200; ++index)
        ASSERT_EQ(order[index], index);
    ASSERT_EQ(threads.size(), 1u);
    // A single thread id that is not the test's own thread shows that all 200 tasks shared one
    // background thread.
    EXPECT_NE(*threads.begin(), std::this_thread::get_id());
}

TEST_F(DispatchQueueTest, GlobalQueueRunsEveryTaskAndHandsResultsBackToTheMainLoop)
{
    const auto mainThread = std::this_thread::get_id();
    std::atomic<int> ranInBackground{0};
    int handedBack = 0;
    for (int index = 0; index < 100; ++index) {
        DispatchQueue::global().async([&, mainThread] {
            if (std::this_thread::get_id() != mainThread)
                ++ranInBackground;
            RunLoop::main().postFromAnyThread([&] { ++handedBack; });
        });
    }

    EXPECT_TRUE(RunLoop::main().runUntil([&] { return handedBack == 100; }, kPatience));
    EXPECT_EQ(ranInBackground.load(), 100);
}

TEST_F(DispatchQueueTest, InlineModeRunsEveryQueueOnTheMainLoopInOrder)
{
    DispatchQueue::setRunsInline(true);
    auto serial = DispatchQueue::createSerial("inline");
    serial->async(recorder(1));
    DispatchQueue::global().async(recorder(2));
    serial->async(recorder(3));
    EXPECT_TRUE(order.empty()) << "queued tasks wait for the main loop";

    RunLoop::main().drain();

    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(threads, std::set<std::thread::id>{std::this_thread::get_id()});
}

TEST_F(DispatchQueueTest, DestroyingASerialQueueFinishesItsQueuedTasksFirst)
{
    std::atomic<int> ran{0};
    auto queue = DispatchQueue::createSerial("short-lived");
    for (int index = 0; index < 50; ++index)
        queue->async([&] { ++ran; });

    // Resetting the only owner runs the destructor here, and it must finish all 50 tasks before
    // returning.
    queue.reset();

    EXPECT_EQ(ran.load(), 50);
}

TEST_F(DispatchQueueTest, QueueReleasedByItsOwnTaskDoesNotJoinItself)
{
    auto queue = DispatchQueue::createSerial("self-releasing");
    DispatchQueue* raw = queue.get();
    bool released = false;
    raw->async([&, keep = std::move(queue)]() mutable {
        // If the destructor waited for its own thread here, the post below would never be made and
        // runUntil would time out.
        keep.reset(); // the last owner goes away on the queue's own thread
        RunLoop::main().postFromAnyThread([&] { released = true; });
    });

    EXPECT_TRUE(RunLoop::main().runUntil([&] { return released; }, kPatience));
}

TEST_F(DispatchQueueTest, ThrowingTaskIsLoggedAndTheQueueCarriesOn)
{
    std::vector<std::string> lines;
    std::mutex linesMutex;
    fnd::LogCapture capture([&](const std::string& line) {
        std::lock_guard lock(linesMutex);
        lines.push_back(line);
    });
    auto queue = DispatchQueue::createSerial("failing");
    queue->async([] { throw std::runtime_error("parse failed"); });
    queue->async(recorder(1));
    queue->waitUntilIdle();

    EXPECT_EQ(order, std::vector<int>{1});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("parse failed"), std::string::npos);
}

} // namespace
