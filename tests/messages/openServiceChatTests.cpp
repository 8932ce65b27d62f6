/*
 * Tests openServiceChat, which pushes a chat with the stored customer-service account onto the
 * opener's navigation controller. With an account stored under "huanxinVO" it returns true and
 * pushes at once, and it sends a greeting to the service only when a project name is given. With
 * no account stored it returns false. It then either waits for a dictionary request already in
 * flight or makes its own, and it shows the unreachable toast only when no account comes.
 * dictionaryWithService is the reply that brings the account, and shownChat reads a pushed chat
 * back from the navigation stack.
 */
#include <functional>
#include <gtest/gtest.h>

#include "Core/NetworkRequest.h"
#include "Core/ServiceAccountFetch.h"
#include "Foundation/UserDefaults.h"
#include "Messages/ChatViewController.h"
#include "Messages/openServiceChat.h"
#include "MessagesScreenTest.h"
#include "UI/NavigationController.h"
#include "UI/ViewController.h"

namespace {

// Path of the dictionary request that brings the service account; sent() and reply() are keyed by
// it.
constexpr const char* kDictionary = "/project/getDict.json";

class OpenServiceChatTest : public MessagesScreenTest {
public:
    // The dictionary reply that brings the service account, as sign-in gets it.
    static std::string dictionaryWithService()
    {
        // The account comes under data's huanxinVO, with service_id as the chat partner and
        // service_name as the title the chat shows.
        return fnd::Value {{"retCode", 1},
                           {"data",
                            {{"dicts", fnd::Value::array()},
                             {"huanxinVO", {{"service_id", kService}, {"service_name", "岚鲸小秘书"}}}}}}
            .dump();
    }
    // Null unless the top of the stack is a ChatViewController, so comparing it with nullptr tells
    // whether a chat was pushed.
    ChatViewController* shownChat(ui::NavigationController& navigation)
    {
        return dynamic_cast<ChatViewController*>(navigation.topViewController());
    }
};

} // namespace

// Each customer-service button calls the opener its own way; every one pushes
// the chat titled "岚鲸小秘书", and only the project's details greet.
TEST_F(OpenServiceChatTest, EveryOpenerPushesTheServiceChatItsOwnWay)
{
    // animated, clearsFlag and projectName go straight into openServiceChat; clearsFlag decides
    // whether hidesBottomBarWhenPushed is false after the push.
    struct Case {
        const char* opener;
        bool animated;
        bool clearsFlag;
        std::string projectName;
    };
    const Case cases[] = {
        {"ConferenceVC", true, true, ""},
        {"FAconference", true, true, ""},
        {"ConversationListViewController", true, true, ""},
        {"makeConferenceVc", true, false, ""},
        {"makeSureConferenceVC", false, false, ""},
        {"chageTimeVc", false, false, ""},
        {"projectDetailsVC", true, false, "云栖智算"},
    };
    signIn(user(1));
    // The account is stored before any case, so every opener finds it, returns true and pushes at
    // once.
    storeServiceAccount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opener);
        auto opener = ui::ViewController::create();
        ui::NavigationController& navigation = show(opener);
        // Counting the texts already sent lets each case check only the greeting it adds itself.
        const size_t greetingsBefore = textsToService().size();

        ASSERT_TRUE(openServiceChat(*opener, c.animated, c.clearsFlag, c.projectName));
        driver().advance(1);
        auto* chat = dynamic_cast<ChatViewController*>(navigation.topViewController());
        ASSERT_NE(chat, nullptr);
        EXPECT_EQ(chat->conversation().conversationId, kService);
        EXPECT_EQ(chat->navigationItem().title(), "岚鲸小秘书");
        EXPECT_EQ(chat->projectName(), c.projectName);
        // clearsFlag true leaves the flag false after the push; false leaves it true, as for
        // makeConferenceVc.
        EXPECT_EQ(opener->hidesBottomBarWhenPushed(), !c.clearsFlag);
        EXPECT_EQ(textsToService().size() - greetingsBefore, c.projectName.empty() ? 0u : 1u);
    }
    // Across the seven cases only the project case greeted, with the signed-in user's nickname and
    // the project name in the text.
    EXPECT_EQ(textsToService(), std::vector<std::string>{"您好 李投资 正在与您沟通 云栖智算"});
}

// A tap that comes before sign-in's dictionary reply (which brings the
// account) waits for that request, sends no second one however often it
// comes, and opens the chat once when the account arrives.
TEST_F(OpenServiceChatTest, ATapBeforeTheAccountArrivesOpensTheChatWhenItDoes)
{
    signIn(user(2));
    // With no stored account the taps find none and must wait for the fetch started below.
    fnd::UserDefaults::standard().removeObjectForKey("huanxinVO");
    holdReplies();
    reply(kDictionary, dictionaryWithService());
    ServiceAccountFetch::fetch(); // as sign-in does
    auto opener = ui::ViewController::create();
    ui::NavigationController& navigation = show(opener);
    // Both taps return false since no account is there yet; neither pushes anything.
    EXPECT_FALSE(openServiceChat(*opener, true, true));
    EXPECT_FALSE(openServiceChat(*opener, true, true));
    driver().advance(1);
    // Only the fetch started as sign-in does went out; the taps joined it rather than asking
    // again.
    EXPECT_EQ(sent(kDictionary).size(), 1u);
    EXPECT_EQ(navigation.topViewController(), opener.get());
    EXPECT_EQ(driver().viewWithText("暂时无法联系客服，请稍后再试"), nullptr);

    // Letting the held reply through stores the account, and the waiting tap then opens the chat.
    host.transport().releaseAllHeld();
    holdReplies(false);
    driver().advance(1);
    ChatViewController* chat = shownChat(navigation);
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->conversation().conversationId, kService);
    // Opener plus a single chat: the two waiting taps led to one push.
    EXPECT_EQ(navigation.viewControllers().size(), 2u) << "one chat for two taps";
    EXPECT_EQ(driver().viewWithText("暂时无法联系客服，请稍后再试"), nullptr);
}

// Without an account stored, the opener asks for it itself; only a request
// that fails or brings none says that the service cannot be reached, and an
// opener left meanwhile opens nothing.
TEST_F(OpenServiceChatTest, WithoutAnAccountTheOpenerAsksForItAndSaysSoOnlyWhenNoneComes)
{
    struct Case {
        const char* name;
        std::function<void(OpenServiceChatTest&)> script;
        double wait;
        bool leavesOpener;
        bool opens;
    };
    // The first case brings the account; the next four are the ways none comes; the last brings it
    // after the opener has been popped.
    const Case cases[] = {
        {"the account comes", [](OpenServiceChatTest& t) { t.reply(kDictionary, dictionaryWithService()); }, 1,
         false, true},
        {"no account in the reply", [](OpenServiceChatTest& t) { t.reply(kDictionary, R"({"retCode":1,"data":{}})"); },
         1, false, false},
        {"not JSON", [](OpenServiceChatTest& t) { t.reply(kDictionary, "<html>"); }, 1, false, false},
        {"transport failure", [](OpenServiceChatTest& t) { t.failTransport(kDictionary); }, 1, false, false},
        {"no answer", [](OpenServiceChatTest& t) { t.holdReplies(); }, NetworkRequest::requestTimeout(), false,
         false},
        {"the opener was left", [](OpenServiceChatTest& t) { t.reply(kDictionary, dictionaryWithService()); }, 1,
         true, false},
    };
    signIn(user(2));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no stored account and an empty request log, so exactly one request
        // per case is expected.
        fnd::UserDefaults::standard().removeObjectForKey("huanxinVO");
        host.transport().clearRequests();
        c.script(*this);
        auto below = ui::ViewController::create();
        auto opener = ui::ViewController::create();
        ui::NavigationController& navigation = show(below);
        navigation.push(opener, false);
        EXPECT_FALSE(openServiceChat(*opener, true, false));
        if (c.leavesOpener)
            navigation.pop(false);
        // The no-answer case waits the full request timeout so that the request has given up
        // before the checks.
        driver().advance(c.wait);
        EXPECT_EQ(sent(kDictionary).size(), 1u);
        EXPECT_EQ(shownChat(navigation) != nullptr, c.opens);
        // The toast shows only when nothing opened and the opener is still on the stack; a popped
        // opener stays silent.
        const bool unreachable = !c.opens && !c.leavesOpener;
        EXPECT_EQ(driver().viewWithText("暂时无法联系客服，请稍后再试") != nullptr, unreachable);
        // Held replies are released and the clock advanced so that nothing from this case is still
        // pending when the next begins.
        host.transport().releaseAllHeld();
        holdReplies(false);
        driver().advance(3);
    }
}

// Without a stored account there is no partner to chat with: nothing is
// pushed and a toast says why.
TEST_F(OpenServiceChatTest, NoStoredAccountPushesNothingAndSaysSo)
{
    // Nothing stored, an account without service_id and one whose service_id is empty all count as
    // no account.
    const fnd::Value stored[] = {fnd::Value(), fnd::Value{{"service_name", "岚鲸小秘书"}},
                                 fnd::Value{{"service_id", ""}}};
    signIn(user(2));
    for (const fnd::Value& account : stored) {
        SCOPED_TRACE(account.dump());
        if (account.is_null())
            fnd::UserDefaults::standard().removeObjectForKey("huanxinVO");
        else
            fnd::UserDefaults::standard().setObject(account, "huanxinVO");
        auto opener = ui::ViewController::create();
        ui::NavigationController& navigation = show(opener);
        // A project name is passed, yet nothing is pushed and no greeting is sent.
        EXPECT_FALSE(openServiceChat(*opener, true, true, "项目"));
        driver().drain();
        EXPECT_EQ(navigation.topViewController(), opener.get());
        EXPECT_NE(driver().viewWithText("暂时无法联系客服，请稍后再试"), nullptr);
        EXPECT_FALSE(opener->hidesBottomBarWhenPushed());
        driver().advance(3);
    }
    EXPECT_TRUE(textsToService().empty());
}

TEST_F(OpenServiceChatTest, GreetingIsSentAtEveryOpeningAndNeverCarriesAPlaceholder)
{
    // With an empty nickname the greeting keeps the spaces on both sides of where the name goes,
    // hence two spaces after 您好.
    personLog nameless = user(1);
    nameless.nickname = "";
    signIn(nameless);
    storeServiceAccount();
    // The greeting goes out at each of the two openings; nothing marks it as already sent.
    for (int opening = 0; opening < 2; ++opening) {
        auto opener = ui::ViewController::create();
        show(opener);
        ASSERT_TRUE(openServiceChat(*opener, true, false, "小鹿课堂"));
        driver().advance(1);
    }
    EXPECT_EQ(textsToService(),
              (std::vector<std::string>{"您好  正在与您沟通 小鹿课堂", "您好  正在与您沟通 小鹿课堂"}));
}
