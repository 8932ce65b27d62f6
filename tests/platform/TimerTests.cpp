#include "Foundation/Timer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Foundation/Clock.h"
#include "Foundation/Log.h"

namespace {

using fnd::RunLoop;
using fnd::Timer;

// Virtual time from a fresh clock; every timer a test makes is invalidated
// afterwards so none leaks into the next test.
class TimerTest : public ::testing::Test {
protected:
    void SetUp() override { fnd::Clock::install(clock); }
    void TearDown() override
    {
        for (auto& timer : timers)
            timer->invalidate();
        RunLoop::main().setCurrentMode(RunLoop::Mode::Default);
        RunLoop::main().drain();
        fnd::Clock::install(nullptr);
    }

    // Seconds since the test began, as text, so logs compare exactly.
    std::string at() const { return std::to_string(static_cast<int>(std::lround((clock->now() - start) * 10))); }

    std::shared_ptr<Timer> record(const std::string& name, double seconds, bool repeats,
                                  RunLoop::Mode mode = RunLoop::Mode::Default)
    {
        auto timer = Timer::schedule(seconds, repeats, [this, name](Timer&) { events.push_back(name + "@" + at()); },
                                     mode);
        timers.push_back(timer);
        return timer;
    }

    std::shared_ptr<fnd::VirtualClock> clock = std::make_shared<fnd::VirtualClock>();
    const double start = clock->now();
    std::vector<std::shared_ptr<Timer>> timers;
    std::vector<std::string> events; // "name@tenths of a second"
};

TEST_F(TimerTest, AdvanceFiresRepeatingTimerTwiceInDeadlineOrderWithOtherTimers)
{
    record("tick", 1.0, true);
    record("a", 0.5, false);
    record("c", 2.0, false, RunLoop::Mode::Common);
    record("b", 1.5, false);
    record("d", 1.0, false); // same deadline as the first tick, scheduled later
    timers.push_back(RunLoop::main().after(0.5, [this] {
        events.push_back("after@" + at());
        RunLoop::main().async([this] { events.push_back("task@" + at()); });
    }));

    clock->advance(2.0);

    const std::vector<std::string> expected{"a@5",  "after@5", "task@5", "tick@10",
                                            "d@10", "b@15",    "tick@20", "c@20"};
    EXPECT_EQ(events, expected);
    EXPECT_DOUBLE_EQ(clock->now(), start + 2.0);
}

TEST_F(TimerTest, DefaultTimerWaitsOutTrackingWhileCommonTimerKeepsFiring)
{
    record("tick", 1.0, true);
    record("carousel", 2.0, true, RunLoop::Mode::Common);

    RunLoop::main().setCurrentMode(RunLoop::Mode::Tracking);
    clock->advance(4.5);
    EXPECT_EQ(events, (std::vector<std::string>{"carousel@20", "carousel@40"}));

    // Back in Default the held-up timer fires once, not once per missed second,
    // and keeps its one-second grid.
    RunLoop::main().setCurrentMode(RunLoop::Mode::Default);
    clock->advance(0);
    clock->advance(1.0);
    EXPECT_EQ(events, (std::vector<std::string>{"carousel@20", "carousel@40", "tick@45", "tick@50"}));
}

TEST_F(TimerTest, RepeatingTimerSkipsTicksMissedWhileTheLoopFellBehind)
{
    record("tick", 1.0, true);
    clock->setNow(start + 3.5); // a long stall: ticks at 1, 2 and 3 were missed
    clock->advance(1.0);
    EXPECT_EQ(events, (std::vector<std::string>{"tick@35", "tick@40"}));
}

TEST_F(TimerTest, InvalidateFromInsideCallbackStopsTimerAndReleasesCallback)
{
    auto token = std::make_shared<int>(0);
    std::weak_ptr<int> watched = token;
    int fired = 0;
    auto timer = Timer::schedule(1.0, true, [&fired, token = std::move(token)](Timer& self) {
        if (++fired == 2) {
            self.invalidate();
            self.invalidate();
        }
    });
    timers.push_back(timer);

    clock->advance(10.0);

    EXPECT_EQ(fired, 2);
    EXPECT_FALSE(timer->isValid());
    EXPECT_TRUE(watched.expired()) << "an invalid timer must not keep its captures alive";
}

TEST_F(TimerTest, OneShotTimerWhoseOwnerDropsItInsideCallbackFinishesSafely)
{
    std::shared_ptr<Timer> owned;
    bool stillValidInside = true;
    owned = Timer::schedule(1.0, false, [&](Timer& self) {
        owned.reset();
        stillValidInside = self.isValid();
        events.push_back("fired");
    });
    std::weak_ptr<Timer> watched = owned;

    clock->advance(5.0);

    EXPECT_EQ(events, std::vector<std::string>{"fired"});
    EXPECT_FALSE(stillValidInside);
    EXPECT_TRUE(watched.expired());
}

TEST_F(TimerTest, ThrowingCallbackIsLoggedAndRepeatingTimerKeepsFiring)
{
    std::vector<std::string> lines;
    fnd::LogCapture capture([&](const std::string& line) { lines.push_back(line); });
    int fired = 0;
    timers.push_back(Timer::schedule(1.0, true, [&](Timer&) {
        if (++fired == 1)
            throw std::runtime_error("tick failed");
    }));

    clock->advance(3.0);

    EXPECT_EQ(fired, 3);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("tick failed"), std::string::npos);
}

TEST_F(TimerTest, OddIntervalsNeverStallAdvance)
{
    struct Case {
        const char* name;
        double seconds;
        bool repeats;
        int expectedFires;
    };
    const Case cases[] = {
        {"negative one-shot fires at once", -5.0, false, 1},
        {"NaN one-shot fires at once", std::nan(""), false, 1},
        {"zero repeating is clamped, not endless", 0.0, true, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int fired = 0;
        auto timer = Timer::schedule(c.seconds, c.repeats, [&](Timer&) { ++fired; });
        clock->advance(0.00105);
        timer->invalidate();
        EXPECT_EQ(fired, c.expectedFires);
    }
}

} // namespace
