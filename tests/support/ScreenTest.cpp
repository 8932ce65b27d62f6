/*
 * The screen-test fixture's helpers, built on the test host. The scripting methods add rules to
 * the host's scripted transport, matched by action. sent decodes every recorded request and keeps
 * those for one action, and lastEntry and entry read from that list. show places a screen in a new
 * navigation controller, which the fixture keeps for topScreen. The alert, picture-pick and
 * interface checks drive host.driver() and report through gtest results or expectations. Rules are
 * looked up only when a request is posted, so they must be set before the screen sends.
 */
#include "support/ScreenTest.h"

#include <algorithm>

#include "Core/ZVUser.h"
#include "Core/personLog.h"
#include "Foundation/UserDefaults.h"
#include "UI/InterfaceFile.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"
#include "UI/View.h"
#include "UI/ViewController.h"

namespace {

// Long enough for an alert's closing animation and the handler after it.
constexpr double kAlertClosed = 0.5;

// Formats items for failure messages: {"a","b"} becomes ["a", "b"]. The comma is added only once
// text holds more than the opening bracket, and an empty list gives [].
std::string listed(const std::vector<std::string>& items)
{
    std::string text = "[";
    for (const std::string& item : items)
        text += (text.size() > 1 ? ", \"" : "\"") + item + "\"";
    return text + "]";
}

} // namespace

void ScreenTest::reply(const std::string& action, std::string body, long status)
{
    host.transport().on(actionIs(action), ScriptedTransport::reply(std::move(body), status));
}

void ScreenTest::failTransport(const std::string& action)
{
    host.transport().on(actionIs(action), ScriptedTransport::fail("connection refused"));
}

void ScreenTest::loseReply(const std::string& action)
{
    host.transport().on(actionIs(action), ScriptedTransport::loseReply());
}

void ScreenTest::holdReplies(bool holds)
{
    host.transport().setHoldsReplies(holds);
}

std::vector<DecodedRequest> ScreenTest::sent(const std::string& action)
{
    std::vector<DecodedRequest> found;
    // Requests that decodeRequest cannot read are skipped, not reported, so they never count
    // toward any action.
    for (const ScriptedTransport::Request& request : host.transport().requests())
        if (std::optional<DecodedRequest> decoded = decodeRequest(request); decoded && decoded->action == action)
            found.push_back(*decoded);
    return found;
}

std::optional<std::string> ScreenTest::lastEntry(const std::string& action, const std::string& key)
{
    std::vector<DecodedRequest> requests = sent(action);
    if (requests.empty())
        return std::nullopt;
    const std::string* value = requests.back().find(key);
    return value ? std::optional<std::string>(*value) : std::nullopt;
}

std::string ScreenTest::entry(const std::string& action, size_t index, const std::string& key)
{
    return entryOf(sent(action), index, key);
}

ui::NavigationController& ScreenTest::show(std::shared_ptr<ui::ViewController> screen)
{
    // Each call replaces the kept controller, so topScreen follows the most recent show.
    m_navigation = ui::NavigationController::create(std::move(screen));
    host.show(m_navigation);
    return *m_navigation;
}

ui::ViewController* ScreenTest::topScreen() const
{
    return m_navigation ? m_navigation->topViewController() : nullptr;
}

void ScreenTest::signIn(const personLog& user)
{
    ZVUser::storePersonDetail(user);
}

void ScreenTest::storeServiceAccount(const std::string& serviceId, const std::string& avatar)
{
    fnd::UserDefaults::standard().setObject(
        fnd::Value{{"service_id", serviceId}, {"service_name", "岚鲸小秘书"}, {"service_avatar", avatar}}, "huanxinVO");
}

personLog ScreenTest::user(int32_t roleId)
{
    personLog user;
    user.uid = "u1001";
    user.account = "13800000001";
    user.roleId = roleId;
    user.checkStatus = 2;
    user.nickname = "李投资";
    return user;
}

::testing::AssertionResult ScreenTest::alertShows(const std::string& title, const std::string& message,
                                                  const std::vector<std::string>& buttons)
{
    std::optional<host::AlertInfo> alert = host.driver().currentAlert();
    if (!alert)
        return ::testing::AssertionFailure() << "no alert on screen; expected \"" << title << "\" / \"" << message
                                             << "\"";
    // A missing title or message compares as "". The buttons must match in both order and count.
    if (alert->title.value_or("") != title || alert->message.value_or("") != message || alert->buttonTitles != buttons)
        return ::testing::AssertionFailure()
               << "the alert reads \"" << alert->title.value_or("") << "\" / \"" << alert->message.value_or("")
               << "\" " << listed(alert->buttonTitles) << "; expected \"" << title << "\" / \"" << message << "\" "
               << listed(buttons);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ScreenTest::noAlert()
{
    std::optional<host::AlertInfo> alert = host.driver().currentAlert();
    if (alert)
        return ::testing::AssertionFailure() << "an alert is on screen: \"" << alert->title.value_or("") << "\" / \""
                                             << alert->message.value_or("") << "\"";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ScreenTest::pressAlert(const std::string& button)
{
    host::Outcome pressed = driver().pressAlertButton(button);
    if (!pressed)
        return ::testing::AssertionFailure() << "could not press \"" << button << "\"";
    // Advancing the virtual clock lets the alert's closing animation and its handler run before
    // the test checks anything.
    driver().advance(kAlertClosed);
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ScreenTest::pickFromLibrary(const std::string& name)
{
    // Each step pairs a label for the failure message with a driver action. Only the tap uses
    // name.
    const std::pair<const char*, host::Outcome (*)(host::Driver&, const std::string&)> steps[] = {
        {"tap", [](host::Driver& d, const std::string& view) { return d.tapNamed(view); }},
        {"从相册中选取", [](host::Driver& d, const std::string&) { return d.pressAlertButton("从相册中选取"); }},
        {"pick", [](host::Driver& d, const std::string&) { return d.pickImage(0); }},
    };
    for (const auto& [step, run] : steps) {
        host::Outcome outcome = run(driver(), name);
        if (!outcome)
            return ::testing::AssertionFailure() << step << ": " << outcome.message();
        // One second of virtual time after each step lets the sheet or picker settle before the
        // next step. The first step that fails ends the sequence.
        driver().advance(1);
    }
    return ::testing::AssertionSuccess();
}

void ScreenTest::expectInterface(const std::string& subsystem, const std::string& name,
                                 const std::vector<Outlet>& outlets, const std::vector<std::string>& actions)
{
    auto file = ui::InterfaceFile::named(subsystem, name);
    // ASSERT_ returns from this void method, so a missing file ends the check here.
    ASSERT_TRUE(file) << "no interface file " << subsystem << "/" << name;
    std::vector<std::string> named = file->outletNames();
    // Comparing counts catches outlets in the file that the list leaves out, because the loop only
    // looks up the listed ones.
    EXPECT_EQ(named.size(), outlets.size()) << "outlets in the file: " << listed(named);
    auto root = ui::View::create(ui::Screen::main().bounds());
    auto built = file->instantiate(*root, {});
    for (const Outlet& outlet : outlets) {
        SCOPED_TRACE(outlet.name);
        auto view = built.find(outlet.name);
        // A failed ASSERT_ here returns from the whole method, skipping the remaining outlets and
        // the action check.
        ASSERT_NE(view, built.end()) << "the file makes no outlet " << outlet.name;
        ASSERT_TRUE(view->second);
        EXPECT_TRUE(outlet.isExpectedKind(*view->second)) << outlet.name << " is of another class";
    }
    std::vector<std::string> fileActions = file->actionNames();
    std::vector<std::string> expected = actions;
    // Sorting makes the comparison ignore order, but duplicates still have to match.
    std::sort(fileActions.begin(), fileActions.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(fileActions, expected);
}
