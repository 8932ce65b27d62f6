#pragma once
#include <memory>
#include <gtest/gtest.h>
#include "Foundation/Clock.h"

// A test of the kit on virtual time, without a test host: the virtual clock is
// installed for the test and the real one put back after it. TearDown first
// lets kSettleSeconds pass, so the animations and timers a test started end
// before the next test begins. A fixture that adds its own SetUp or TearDown
// calls these from it.
//
//   class UIViewTest : public VirtualClockTest {};
//   TEST_F(UIViewTest, FadesOut) { ...; clock->advance(0.4); ... }
class VirtualClockTest : public ::testing::Test {
protected:
    static constexpr double kSettleSeconds = 10;

    void SetUp() override { fnd::Clock::install(clock); }
    void TearDown() override
    {
        clock->advance(kSettleSeconds);
        fnd::Clock::install(nullptr);
    }

    std::shared_ptr<fnd::VirtualClock> clock = std::make_shared<fnd::VirtualClock>();
};
