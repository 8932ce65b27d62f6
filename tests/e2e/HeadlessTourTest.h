#pragma once
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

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
        const std::filesystem::path work = std::filesystem::path(home).parent_path() / (std::filesystem::path(home).filename().string() + "-tour");
        std::filesystem::create_directories(work);
        const std::string tourPath = (work / "steps.tour").string();
        const std::string logPath = (work / "lanjing.log").string();
        std::ofstream(tourPath) << tour;
        m_outputs.push_back(work);

        const std::string binary = LANJING_BINARY_DIR "/lanjing";
        const std::string out = (work / "shots").string();
        const pid_t child = fork();
        if (child == 0) {
            setenv("LANJING_HOME", home.c_str(), 1);
            setenv("LANJING_API_BASE", server.base().c_str(), 1);
            unsetenv("LANJING_CHAT_BASE");
            if (FILE* redirected = std::freopen(logPath.c_str(), "w", stderr); !redirected)
                _exit(126);
            execl(binary.c_str(), binary.c_str(), "--headless", "--tour", tourPath.c_str(), "--out", out.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(child, &status, 0);
        std::stringstream text;
        text << std::ifstream(logPath).rdbuf();
        log = text.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // First launch: the guide, then sign-in with `phone` and the code 1234 into the tab bar.
    static std::string signInTour(const std::string& phone)
    {
        return "scroll scrollView 750 0\n"
               "tap 立即体验\n"
               "type phoneNumber " + phone + "\n"
               "tap 获取验证码\n"
               "type passWord 1234\n"
               "tap 登录\n"
               "expect-text 我的\n"
               "expect-text 消息\n"
               "expect-no-text 获取验证码\n";
    }

    void TearDown() override
    {
        std::error_code ignored;
        for (const auto& folder : m_outputs)
            std::filesystem::remove_all(folder, ignored);
    }

    StandInProcess server;

private:
    std::vector<std::filesystem::path> m_outputs;
};

