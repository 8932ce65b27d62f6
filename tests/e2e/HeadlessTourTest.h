#pragma once
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "support/HeadlessTour.h"
#include "support/StandInProcess.h"

// The real application, headless, played by tours against a fresh
// standin-server (the launch pause is real here, two seconds per run).
class HeadlessTourTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.isRunning()) << "standin-server did not start"; }

    // Runs `lanjing --headless --tour` with `tour` in the data folder `home`;
    // returns its exit status, and its log in `log`.
    int play(const std::string& home, const std::string& tour, std::string& log)
    {
        return playHeadlessTour(home, server.base(), tour, log);
    }

    // First launch: the guide, then sign-in with `phone` and the code 1234 into the tab bar.
    static std::string signInTour(const std::string& phone)
    {
        return firstSignInTour(phone) +
               "expect-text 消息\n"
               "expect-no-text 获取验证码\n";
    }

    // The entries of the stand-in's logged requests for `action`, oldest first.
    std::vector<fnd::Value> entriesOf(const std::string& action) const
    {
        std::vector<fnd::Value> found;
        for (const fnd::Value& request : server.loggedRequests()) {
            if (fnd::displayText(fnd::at(request, "action")) == action)
                found.push_back(fnd::at(request, "entries"));
        }
        return found;
    }

    StandInProcess server;
};
