#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Core/ZVUser.h"
#include "Core/personLog.h"
#include "platform/TestFolder.h"
#include "support/StandInProcess.h"

// The real application, headless, played by tours against a fresh
// standin-server: first launch through the guide and sign-in, a relaunch
// straight into the tab bar, and the project side's sign-in. The launch pause
// is real here, two seconds per run.
class LaunchEndToEnd : public ::testing::Test {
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

namespace {

std::string signInTour(const std::string& phone)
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

} // namespace

TEST_F(LaunchEndToEnd, InvestorSignsInOnceAndRelaunchesIntoTheTabBar)
{
    TestFolder home;
    std::string log;
    ASSERT_EQ(play(home.path(), signInTour("13800000001"), log), 0) << log;

    const std::string relaunch = "expect-text 我的\n"
                                 "expect-no-text 立即体验\n"
                                 "expect-no-text 获取验证码\n";
    ASSERT_EQ(play(home.path(), relaunch, log), 0) << log;

    std::shared_ptr<personLog> user = ZVUser::getPersonDetail();
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->account, "13800000001");
    EXPECT_EQ(user->roleId, 1);
}

TEST_F(LaunchEndToEnd, ProjectSideSignsInToItsTabBar)
{
    TestFolder home;
    std::string log;
    ASSERT_EQ(play(home.path(), signInTour("13800000002"), log), 0) << log;

    std::shared_ptr<personLog> user = ZVUser::getPersonDetail();
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->roleId, 2);
}
