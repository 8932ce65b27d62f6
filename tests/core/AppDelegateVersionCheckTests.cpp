/*
 * Tests the launch-time version check by scripting the reply to "/user/checkAppVersion.json",
 * launching, and then reading or pressing the alert the launch shows. Most tests build a
 * VersionWorld, leave the first-launch guide and launch it. The table test maps each kind of
 * reply, plus an optional "BANBEN" value stored beforehand, to whether an alert appears and with
 * which title, message and buttons. The other tests follow a button press or Esc into the
 * process-wide UserDefaults, the opened URLs or the exit status, which are read after each press.
 */
#include <gtest/gtest.h>

#include <string>

#include "Foundation/UserDefaults.h"
#include "Host/EscapeKey.h"
#include "UI/Application.h"
#include "support/LaunchHost.h"
#include "support/RequestDecoder.h"
#include "support/ScriptedTransport.h"

namespace {

// Time advanced after pressing an alert button so its dismissal finishes before the test looks for
// the next alert or effect; the Esc tests advance by the same amount.
constexpr double kAlertClosed = 0.5;

// Builds a successful reply with the given updateType, a fixed message and update URL, and
// newVersionEntry spliced in as raw JSON text; the entry must end in a comma, as in
// "newVersion":"2.1", or be empty so the reply has no newVersion key at all.
std::string versionReply(int updateType, const std::string& newVersionEntry)
{
    // newVersionEntry sits between "message" and "updateVersionUrl", so passing "" still gives
    // valid JSON with the key absent, while "newVersion":null, or "newVersion":3, test a key that
    // is present but of the wrong kind.
    return R"({"retCode":1,"msg":"成功","data":{"updateType":)" + std::to_string(updateType) +
           R"(,"message":"发现新版本",)" + newVersionEntry + R"("updateVersionUrl":"http://127.0.0.1/update"}})";
}

// A signed-out launch past the guide whose version check gets `reply`.
struct VersionWorld {
    // Scripts the reply at construction so it is in place before the test calls launch().
    explicit VersionWorld(const std::string& reply) { script(reply); }

    // Registers the reply for every request whose action is the version check; calling it again
    // later, as the ignore test does, changes what the following launches in the same world
    // receive.
    void script(const std::string& reply)
    {
        world.host().transport().on(actionIs("/user/checkAppVersion.json"), ScriptedTransport::reply(reply));
    }
    // Empty when no alert is showing, which the table test reads as "this reply shows nothing".
    std::optional<host::AlertInfo> alert() { return world.driver().currentAlert(); }
    void press(const std::string& button)
    {
        // Fails the test when the showing alert has no button with that title.
        ASSERT_TRUE(world.driver().pressAlertButton(button));
        world.driver().advance(kAlertClosed);
    }

    // Owns the host, transport and UI driver that every helper above reaches through.
    LaunchHost world;
};

using Buttons = std::vector<std::string>;

} // namespace

TEST(VersionCheck, WhatEachReplyShows)
{
    // One row per reply kind: ignoredVersion is written before launch, and buttons and message are
    // only compared when shows is true.
    struct Case {
        const char* name;
        std::string reply;
        const char* ignoredVersion; // stored under "BANBEN" before launch, or nullptr
        bool shows;
        Buttons buttons;
        std::string message;
    };
    // Forced updates (type 1) show even when their exact version is ignored; optional ones (type
    // 2) are silenced only by an exact match, so a stored "2.0" against an offered "2.1" still
    // shows. Types 0 and 7 show nothing, and a numeric 3 against a stored "3" shows nothing
    // either.
    const Case cases[] = {
        {"forced", versionReply(1, R"("newVersion":"2.1",)"), nullptr, true, {"退出", "立刻更新"}, "发现新版本"},
        {"forced even when ignored", versionReply(1, R"("newVersion":"2.1",)"), "2.1", true, {"退出", "立刻更新"},
         "发现新版本"},
        {"optional, not ignored", versionReply(2, R"("newVersion":"2.1",)"), nullptr, true, {"忽略版本", "立刻更新"},
         "发现新版本"},
        {"optional, an older one ignored", versionReply(2, R"("newVersion":"2.1",)"), "2.0", true,
         {"忽略版本", "立刻更新"}, "发现新版本"},
        {"optional, this one ignored", versionReply(2, R"("newVersion":"2.1",)"), "2.1", false, {}, ""},
        {"optional, no version and none ignored", versionReply(2, ""), nullptr, false, {}, ""},
        // Such an offer could never be silenced with "忽略版本".
        {"optional, no version, another ignored", versionReply(2, ""), "2.0", false, {}, ""},
        {"optional, null version, another ignored", versionReply(2, R"("newVersion":null,)"), "2.0", false, {}, ""},
        {"optional, numeric version", versionReply(2, R"("newVersion":3,)"), "3", false, {}, ""},
        {"up to date", versionReply(0, R"("newVersion":"2.1",)"), nullptr, false, {}, ""},
        {"unknown type", versionReply(7, R"("newVersion":"2.1",)"), nullptr, false, {}, ""},
        {"refused", R"({"retCode":0,"msg":"版本查询失败"})", nullptr, true, {"确定"}, "版本查询失败"},
        // Launching is nobody's tap: a refusal without words shows nothing.
        {"refused without a message: no empty alert", R"({"retCode":0})", nullptr, false, {}, ""},
        {"not JSON: no empty alert", "<html>502</html>", nullptr, false, {}, ""},
        {"no message in an offer", R"({"retCode":1,"data":{"updateType":2,"newVersion":"2.1"}})", nullptr, true,
         {"忽略版本", "立刻更新"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh world per row, so one row's scripted reply and alert cannot carry into the next.
        VersionWorld world(c.reply);
        world.world.leaveGuide();
        // Stored after leaveGuide but before launch(), since the check compares against it during
        // the launch.
        if (c.ignoredVersion)
            fnd::UserDefaults::standard().setObject(c.ignoredVersion, "BANBEN");
        world.world.launch();
        std::optional<host::AlertInfo> alert = world.alert();
        // ASSERT so that a missing or unexpected alert stops the row before its fields are read.
        ASSERT_EQ(alert.has_value(), c.shows);
        if (!alert)
            continue;
        // Every alert shown here, whether an offer or a refusal, carries the title "提示".
        EXPECT_EQ(alert->title, "提示");
        EXPECT_EQ(alert->message, c.message);
        EXPECT_EQ(alert->buttonTitles, c.buttons);
    }
}

// Ignoring 2.1 stores "2.1" under "BANBEN" and opens nothing; relaunching with the same offer
// shows no alert, while an offer of "2.2" no longer matches the stored text and shows again.
TEST(VersionCheck, IgnoringAVersionSilencesItOnTheNextLaunch)
{
    VersionWorld world(versionReply(2, R"("newVersion":"2.1",)"));
    world.world.leaveGuide();
    world.world.launch();
    world.press("忽略版本");
    EXPECT_EQ(fnd::UserDefaults::standard().stringForKey("BANBEN"), "2.1");
    EXPECT_TRUE(ui::Application::shared().openedURLs().empty());

    world.world.launch();
    EXPECT_FALSE(world.alert().has_value());

    // A newer offer shows again.
    world.script(versionReply(2, R"("newVersion":"2.2",)"));
    world.world.launch();
    ASSERT_TRUE(world.alert().has_value());
}

// "退出" ends the process with status 0; "立刻更新" opens updateVersionUrl, does not exit and leaves no
// alert showing.
TEST(VersionCheck, ForcedUpdateQuitsOrOpensThePage)
{
    {
        SCOPED_TRACE("退出");
        VersionWorld world(versionReply(1, R"("newVersion":"2.1",)"));
        world.world.leaveGuide();
        world.world.launch();
        world.press("退出");
        EXPECT_EQ(world.world.host().exitStatus(), 0);
    }
    {
        SCOPED_TRACE("立刻更新");
        VersionWorld world(versionReply(1, R"("newVersion":"2.1",)"));
        world.world.leaveGuide();
        world.world.launch();
        world.press("立刻更新");
        // exitStatus stays empty as long as the process has not been asked to exit.
        EXPECT_FALSE(world.world.host().exitStatus().has_value());
        EXPECT_EQ(ui::Application::shared().openedURLs(), Buttons{"http://127.0.0.1/update"});
        EXPECT_FALSE(world.alert().has_value());
    }
}

// The desktop's Esc gives each alert its declining answer: a forced update
// declined quits, an offered one declined is that version ignored, as the
// buttons themselves do.
TEST(VersionCheck, EscapeDeclinesAsTheAlertsOwnButtonDoes)
{
    {
        SCOPED_TRACE("forced");
        VersionWorld world(versionReply(1, R"("newVersion":"2.1",)"));
        world.world.leaveGuide();
        world.world.launch();
        ASSERT_TRUE(world.alert().has_value());
        // The Outcome converts to true when Esc found something to press; its message() explains a
        // refusal in the failure output.
        const host::Outcome escaped = host::pressEscape(world.world.driver());
        world.world.driver().advance(kAlertClosed);
        EXPECT_TRUE(escaped) << escaped.message();
        EXPECT_EQ(world.world.host().exitStatus(), 0);
        EXPECT_TRUE(ui::Application::shared().openedURLs().empty());
    }
    {
        SCOPED_TRACE("offered");
        VersionWorld world(versionReply(2, R"("newVersion":"2.1",)"));
        world.world.leaveGuide();
        world.world.launch();
        ASSERT_TRUE(world.alert().has_value());
        const host::Outcome escaped = host::pressEscape(world.world.driver());
        world.world.driver().advance(kAlertClosed);
        EXPECT_TRUE(escaped) << escaped.message();
        EXPECT_FALSE(world.alert().has_value());
        EXPECT_EQ(fnd::UserDefaults::standard().stringForKey("BANBEN"), "2.1");
        EXPECT_TRUE(ui::Application::shared().openedURLs().empty());
        EXPECT_FALSE(world.world.host().exitStatus().has_value());
    }
}

// The reply has no updateVersionUrl, so "立刻更新" has no page to open and openedURLs stays empty.
TEST(VersionCheck, UpdateWithoutAPageOpensNothing)
{
    VersionWorld world(R"({"retCode":1,"data":{"updateType":2,"newVersion":"2.1","message":"新版本"}})");
    world.world.leaveGuide();
    world.world.launch();
    world.press("立刻更新");
    EXPECT_TRUE(ui::Application::shared().openedURLs().empty());
}

// The first launch is signed out and the second follows storeUser(3). Each launch must send the
// check, and only the signed-in one carries a non-empty appVersion entry.
TEST(VersionCheck, AsksOnEveryLaunchWithAppVersionOnlyWhenSignedIn)
{
    VersionWorld world(versionReply(0, R"("newVersion":"1.0.0",)"));
    world.world.leaveGuide();
    world.world.launch();
    world.world.storeUser(3);
    world.world.launch();

    std::vector<DecodedRequest> checks;
    // Keeps only the version-check requests out of everything the transport recorded across both
    // launches; requests that do not decode are skipped.
    for (const auto& request : world.world.host().transport().requests()) {
        std::optional<DecodedRequest> decoded = decodeRequest(request);
        if (decoded && decoded->action == "/user/checkAppVersion.json")
            checks.push_back(*decoded);
    }
    // Exactly two, one per launch.
    ASSERT_EQ(checks.size(), 2u);
    EXPECT_EQ(checks[0].find("appVersion"), nullptr);
    ASSERT_NE(checks[1].find("appVersion"), nullptr);
    EXPECT_FALSE(checks[1].find("appVersion")->empty());
}

// A transport failure has no server message to show, so the launch shows no alert at all.
TEST(VersionCheck, TransportFailureShowsNothing)
{
    LaunchHost world;
    world.host().transport().on(actionIs("/user/checkAppVersion.json"), ScriptedTransport::fail("connection refused"));
    world.leaveGuide();
    world.launch();
    EXPECT_FALSE(world.driver().currentAlert().has_value());
}

// No leaveGuide here, so the guide is up when the alert arrives; the alert's button must still be
// found and pressed over it, and pressing it leaves the guide's "scrollView" in place.
TEST(VersionCheck, TheAlertShowsAboveTheFirstLaunchGuide)
{
    VersionWorld world(versionReply(1, R"("newVersion":"2.1",)"));
    world.world.launch();
    EXPECT_NE(world.world.driver().viewWithText("立刻更新"), nullptr);
    world.press("立刻更新");
    // The guide stays underneath until its own button is pressed.
    EXPECT_NE(world.world.driver().viewNamed("scrollView"), nullptr);
}

// "BANBEN" is read at every launch: an offered version longer than any real
// one (over 64 characters) is never stored, so "忽略版本" only closes the alert.
TEST(VersionCheck, OverlongVersionIsNotStoredWhenIgnored)
{
    // version is spliced into the reply as a JSON string; stored says whether "忽略版本" should write
    // it under "BANBEN".
    struct Case {
        const char* name;
        std::string version;
        bool stored;
    };
    // 64 copies of a multi-byte character: the limit counts characters, so these 64, far more than
    // 64 bytes in UTF-8, are still stored, while 65 are not.
    std::string chinese;
    for (int i = 0; i < 64; ++i)
        chinese += "版";
    // The boundary sits between 64 and 65 characters for both ASCII and Chinese text; the last row
    // offers 1 << 20, that is 1048576, characters.
    const Case cases[] = {
        {"64 characters", std::string(64, '9'), true},
        {"64 Chinese characters", chinese, true},
        {"65 characters", std::string(65, '9'), false},
        {"65 Chinese characters", chinese + "本", false},
        {"a megabyte", std::string(1 << 20, '9'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VersionWorld world(versionReply(2, R"("newVersion":")" + c.version + R"(",)"));
        world.world.leaveGuide();
        world.world.launch();
        ASSERT_TRUE(world.alert().has_value());
        world.press("忽略版本");
        // The alert closes whether or not the version was kept.
        EXPECT_FALSE(world.alert().has_value());
        std::optional<std::string> stored = fnd::UserDefaults::standard().stringForKey("BANBEN");
        EXPECT_EQ(stored.has_value(), c.stored);
        if (c.stored) {
            // Comparing the optional with the expected string checks both that a value is present
            // and that its text is exact.
            EXPECT_EQ(stored, c.version);
        }
    }
}
