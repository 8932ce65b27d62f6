#include <algorithm>
#include <memory>
#include <gtest/gtest.h>

#include "Chat/Client.h"
#include "Foundation/Clock.h"
#include "Foundation/Paths.h"
#include "Foundation/RunLoop.h"
#include "Foundation/UserDefaults.h"
#include "TestFolder.h"
#include "support/ChatHub.h"
#include "support/ChatResultCode.h"

namespace {

using Code = chat::Error::Code;

// A client over a hub that knows one account, with a fresh data folder.
class ChatClientTest : public testing::Test {
protected:
    ChatClientTest()
    {
        hub->addAccount("alice", "secret");
        client.setTimeout(0.05);
        EXPECT_TRUE(client.initializeSDKWithOptions("org#app").ok());
    }

    TestFolder folder;
    std::shared_ptr<ChatHub> hub = std::make_shared<ChatHub>();
    chat::Client client{hub};
};

// Installs a virtual clock for one test, and the real one again afterwards.
struct VirtualClockScope {
    VirtualClockScope() { fnd::Clock::install(clock); }
    ~VirtualClockScope() { fnd::Clock::install(nullptr); }
    std::shared_ptr<fnd::VirtualClock> clock = std::make_shared<fnd::VirtualClock>();
};

} // namespace

TEST_F(ChatClientTest, LoginAnswersByAccountAndRefusesEmptyCredentialsWithoutAsking)
{
    struct Case {
        const char* name;
        std::string username;
        std::string password;
        std::optional<Code> expected;
        size_t requests;
    };
    const Case cases[] = {
        {"right password", "alice", "secret", std::nullopt, 1},
        {"wrong password", "alice", "guess", Code::Rejected, 1},
        {"unknown user", "bob", "secret", Code::Rejected, 1},
        {"absent user name", "", "secret", Code::InvalidInput, 0},
        {"absent password", "alice", "", Code::InvalidInput, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto hub = std::make_shared<ChatHub>();
        hub->addAccount("alice", "secret");
        chat::Client fresh{hub};
        ASSERT_TRUE(fresh.initializeSDKWithOptions("org#app").ok());

        EXPECT_EQ(codeOf(fresh.login(c.username, c.password)), c.expected);
        EXPECT_EQ(hub->actions().size(), c.requests);
        EXPECT_EQ(fresh.isLoggedIn(), !c.expected);
        EXPECT_EQ(fresh.currentUsername(), c.expected ? "" : c.username);
    }
}

TEST_F(ChatClientTest, LoginNeedsAnInitialisedClient)
{
    chat::Client uninitialised{hub};
    EXPECT_EQ(codeOf(uninitialised.initializeSDKWithOptions("")), Code::InvalidInput);
    EXPECT_EQ(codeOf(uninitialised.login("alice", "secret")), Code::NotInitialised);
    EXPECT_TRUE(hub->actions().empty());
}

TEST_F(ChatClientTest, FailedLoginKeepsTheCurrentSession)
{
    ASSERT_TRUE(client.login("alice", "secret").ok());
    EXPECT_EQ(codeOf(client.login("alice", "guess")), Code::Rejected);
    EXPECT_TRUE(client.isLoggedIn());
    EXPECT_EQ(client.currentUsername(), "alice");
}

TEST_F(ChatClientTest, UnreachableServiceFailsAtOnce)
{
    hub->setReachable(false);
    EXPECT_EQ(codeOf(client.login("alice", "secret")), Code::Unreachable);
    EXPECT_FALSE(client.isLoggedIn());
}

TEST_F(ChatClientTest, AnswerWithinTheTimeOutArrivesThroughTheRunLoop)
{
    // Real clock: the hub answers from a run-loop timer while login waits.
    hub->setReplyDelay(0.01);
    client.setTimeout(5);
    EXPECT_TRUE(client.login("alice", "secret").ok());
    EXPECT_TRUE(client.isLoggedIn());
}

// The late answer logs nobody in; the log-in the client tries again by
// itself two seconds after the time-out does, once its own answer comes.
TEST_F(ChatClientTest, SlowServiceTimesOutAndItsLateAnswerIsIgnored)
{
    VirtualClockScope time;
    hub->setReplyDelay(30);

    EXPECT_EQ(codeOf(client.login("alice", "secret")), Code::TimedOut);
    time.clock->advance(30); // the answer arrives now, long after the caller gave up
    EXPECT_FALSE(client.isLoggedIn());
    EXPECT_EQ(client.currentUsername(), "alice") << "the account is still being logged in";
    time.clock->advance(5);
    EXPECT_TRUE(client.isLoggedIn());
    EXPECT_EQ(std::count(hub->actions().begin(), hub->actions().end(), "login"), 2);
}

// The wait turns the run loop, so a task may ask again meanwhile: it is
// refused and changes nothing, and the waiting log-in gets its own answer.
TEST_F(ChatClientTest, CallAskedWhileAnotherWaitsIsRefusedAsBusy)
{
    hub->setReplyDelay(0.01); // real clock: the answer comes from a run-loop timer
    client.setTimeout(5);
    std::optional<chat::Result> nestedLogin;
    std::optional<chat::Result> nestedLogout;
    fnd::RunLoop::main().async([&] {
        nestedLogin = client.login("alice", "secret");
        nestedLogout = client.logout(true);
    });

    EXPECT_TRUE(client.login("alice", "secret").ok());
    ASSERT_TRUE(nestedLogin.has_value());
    ASSERT_TRUE(nestedLogout.has_value());
    EXPECT_EQ(codeOf(*nestedLogin), Code::Busy);
    EXPECT_EQ(codeOf(*nestedLogout), Code::Busy);
    EXPECT_EQ(hub->actions(), std::vector<std::string>{"login"});
    EXPECT_TRUE(client.isLoggedIn());
    EXPECT_TRUE(hub->isDeviceBound("alice"));
}

TEST_F(ChatClientTest, LogoutUnbindsTheDeviceOnlyWhenAsked)
{
    struct Case { const char* name; bool unbind; bool stillBound; };
    const Case cases[] = {
        {"unbinding", true, false},
        {"keeping the binding", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(client.login("alice", "secret").ok());
        ASSERT_TRUE(hub->isDeviceBound("alice"));

        EXPECT_TRUE(client.logout(c.unbind).ok());
        EXPECT_EQ(hub->isDeviceBound("alice"), c.stillBound);
        EXPECT_FALSE(client.isLoggedIn());
        EXPECT_EQ(client.currentUsername(), "");
    }
}

TEST_F(ChatClientTest, LogoutEndsTheSessionEvenWhenTheServiceIsDown)
{
    ASSERT_TRUE(client.login("alice", "secret").ok());
    hub->setReachable(false);
    EXPECT_EQ(codeOf(client.logout(true)), Code::Unreachable);
    EXPECT_FALSE(client.isLoggedIn());
}

TEST_F(ChatClientTest, LogoutWithoutASessionAsksNothing)
{
    EXPECT_TRUE(client.logout(true).ok());
    EXPECT_TRUE(hub->actions().empty());
}

TEST_F(ChatClientTest, AutoLoginSurvivesARelaunch)
{
    EXPECT_FALSE(client.isAutoLogin());
    client.setIsAutoLogin(true);

    // Another folder and back: the defaults are read from disk again, as at a new launch.
    {
        TestFolder other;
        EXPECT_FALSE(chat::Client(hub).isAutoLogin());
    }
    fnd::Paths::setRoot(folder.path());
    chat::Client relaunched{hub};
    EXPECT_TRUE(relaunched.isAutoLogin());
    relaunched.setIsAutoLogin(false);
    EXPECT_FALSE(chat::Client(hub).isAutoLogin());
}
