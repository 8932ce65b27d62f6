#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Core/timeSingleton.h"
#include "Foundation/Clock.h"
#include "Foundation/DriverAccess.h"
#include "Foundation/RunLoop.h"
#include "support/TestHost.h"

namespace {

class Listener : public timesingleDelegate {
public:
    void getTime(const std::string& time) override { reports.push_back(time); }
    std::vector<std::string> reports;
};

std::vector<std::string> countdownFrom(int first)
{
    std::vector<std::string> texts;
    for (int seconds = first; seconds >= 0; --seconds)
        texts.push_back(std::to_string(seconds));
    return texts;
}

class TimeSingletonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        timersBefore = fnd::DriverAccess::timerCount(fnd::RunLoop::main());
        countdown.setDelegate(listener);
    }
    void TearDown() override
    {
        countdown.endTime();
        countdown.setDelegate({});
    }

    size_t runningTimers() const { return fnd::DriverAccess::timerCount(fnd::RunLoop::main()) - timersBefore; }

    TestHost host;
    timeSingleton& countdown = timeSingleton::shareTime();
    std::shared_ptr<Listener> listener = std::make_shared<Listener>();
    size_t timersBefore = 0;
};

} // namespace

TEST_F(TimeSingletonTest, ReportsFiftyNineDownToZeroThenStopsWithoutReport)
{
    countdown.startTime();
    host.clock().advance(1);
    EXPECT_EQ(listener->reports, std::vector<std::string>{"59"});

    host.clock().advance(59);
    EXPECT_EQ(listener->reports, countdownFrom(59));
    // "0" is heard while the countdown still runs; the next second resets it unheard.
    EXPECT_TRUE(countdown.isRunning());

    host.clock().advance(1);
    EXPECT_FALSE(countdown.isRunning());
    EXPECT_EQ(countdown.number, 60);
    EXPECT_EQ(listener->reports.size(), 60u);
    EXPECT_EQ(runningTimers(), 0u);
}

// Two quick code requests both succeed: the second start must not leave a
// second timer ticking, which would count two seconds per second.
TEST_F(TimeSingletonTest, SecondStartWhileRunningKeepsOneTimerAndStartsOver)
{
    struct Case { const char* name; double secondsBeforeRestart; };
    const Case cases[] = {
        {"early in the wait", 20},
        {"in the second between the report of 0 and the reset", 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        countdown.startTime();
        host.clock().advance(c.secondsBeforeRestart);
        listener->reports.clear();

        countdown.startTime();
        EXPECT_EQ(runningTimers(), 1u);
        host.clock().advance(3);
        EXPECT_EQ(listener->reports, (std::vector<std::string>{"59", "58", "57"}));

        host.clock().advance(58);
        EXPECT_FALSE(countdown.isRunning());
        EXPECT_EQ(runningTimers(), 0u);
        listener->reports.clear();
    }
}

// The screen that started the wait is gone; the countdown runs on unheard and a
// new screen takes it over with the seconds that are left.
TEST_F(TimeSingletonTest, RunsOnWithoutItsDelegateAndANewOneHearsTheRest)
{
    countdown.startTime();
    host.clock().advance(5);
    listener.reset();
    host.clock().advance(15);
    EXPECT_TRUE(countdown.isRunning());

    auto newcomer = std::make_shared<Listener>();
    countdown.setDelegate(newcomer);
    host.clock().advance(1);
    EXPECT_EQ(newcomer->reports, std::vector<std::string>{"39"});
    host.clock().advance(40);
    EXPECT_EQ(newcomer->reports.back(), "0");
    EXPECT_FALSE(countdown.isRunning());
}
