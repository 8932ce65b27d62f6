#include "Foundation/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "Foundation/RunLoop.h"
#include "Foundation/Timer.h"

namespace {

using fnd::RunLoop;

class VirtualClockTest : public ::testing::Test {
protected:
    void SetUp() override { fnd::Clock::install(clock); }
    void TearDown() override
    {
        for (auto& timer : timers)
            timer->invalidate();
        RunLoop::main().drain();
        fnd::Clock::install(nullptr);
    }

    std::shared_ptr<fnd::VirtualClock> clock = std::make_shared<fnd::VirtualClock>();
    const double start = clock->now();
    std::vector<std::shared_ptr<fnd::Timer>> timers;
    std::vector<double> firedAt; // seconds since the test began
};

TEST_F(VirtualClockTest, SleepAdvancesTimeAndFiresTimersOnTheWay)
{
    timers.push_back(RunLoop::main().after(1.0, [&] { firedAt.push_back(clock->now() - start); }));
    timers.push_back(RunLoop::main().after(2.0, [&] { firedAt.push_back(clock->now() - start); }));

    fnd::Clock::current().sleep(1.5);

    EXPECT_EQ(firedAt, std::vector<double>{1.0});
    EXPECT_DOUBLE_EQ(clock->now(), start + 1.5);
}

TEST_F(VirtualClockTest, AdvanceRunsTasksQueuedByTheLastTimerBeforeReturning)
{
    bool taskRan = false;
    timers.push_back(RunLoop::main().after(1.0, [&] { RunLoop::main().async([&] { taskRan = true; }); }));
    clock->advance(1.0);
    EXPECT_TRUE(taskRan);
}

TEST_F(VirtualClockTest, NestedAdvanceInsideATimerNeverTurnsTimeBack)
{
    // A synchronous pause inside a timer's callback sleeps through later timers.
    timers.push_back(RunLoop::main().after(1.0, [&] { fnd::Clock::current().sleep(5.0); }));
    timers.push_back(RunLoop::main().after(1.5, [&] { firedAt.push_back(clock->now() - start); }));

    clock->advance(2.0);

    EXPECT_EQ(firedAt, std::vector<double>{1.5});
    EXPECT_DOUBLE_EQ(clock->now(), start + 6.0);
}

TEST_F(VirtualClockTest, LoopTurnsNeitherFireNorWaitForVirtualTimers)
{
    bool fired = false;
    timers.push_back(RunLoop::main().after(0.0, [&] { fired = true; }));
    timers.push_back(RunLoop::main().after(3600.0, [] {}));

    const auto begun = std::chrono::steady_clock::now();
    RunLoop::main().runOnce(0);
    RunLoop::main().drain();
    EXPECT_FALSE(fired);
    EXPECT_FALSE(RunLoop::main().runUntil([&] { return fired; }, 0.02));
    EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(60));

    clock->advance(0);
    EXPECT_TRUE(fired);
}

TEST_F(VirtualClockTest, AdvanceOfAClockNotInstalledFiresNothing)
{
    bool fired = false;
    timers.push_back(RunLoop::main().after(1.0, [&] { fired = true; }));
    fnd::VirtualClock other(start);

    other.advance(10.0);

    EXPECT_FALSE(fired);
    EXPECT_DOUBLE_EQ(other.now(), start + 10.0);
}

TEST(Clock, InstallingNothingRestoresTheRealClock)
{
    fnd::Clock::install(std::make_shared<fnd::VirtualClock>(0.0));
    EXPECT_TRUE(fnd::Clock::current().isVirtual());
    EXPECT_DOUBLE_EQ(fnd::Clock::current().now(), 0.0);

    fnd::Clock::install(nullptr);
    EXPECT_FALSE(fnd::Clock::current().isVirtual());
    const double wall = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    EXPECT_NEAR(fnd::Clock::current().now(), wall, 1.0);
}

} // namespace
