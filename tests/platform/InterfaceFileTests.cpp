/*
 * Checks ui::InterfaceFile, which parses a JSON description of a screen's controls and builds them
 * into a root view. instantiate creates each control under its named parent and applies its
 * properties. It binds actions from one map and colour names from another, then returns the
 * controls by outlet name. The binder hands outlets to weak pointers whose class matches. An
 * unknown kind, action, colour or outlet is logged rather than fatal, while unparsable files and
 * missing named files give nothing.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>
#include <gtest/gtest.h>

#include "Foundation/Log.h"
#include "UI/Button.h"
#include "UI/InterfaceFile.h"
#include "UI/Label.h"
#include "UI/TextField.h"
#include "UI/View.h"

namespace {

// A panel holding a text field and a label, a bound button, a button whose action the screen never
// supplies, and a control of an unknown kind.
constexpr const char* kSample = R"({
  "view": {"backgroundColor": [238, 238, 238]},
  "controls": [
    {"kind": "view", "outlet": "panel", "frame": [0, 100, 375, 200]},
    {"kind": "textField", "outlet": "phone", "parent": "panel", "frame": [20, 10, 335, 44],
     "placeholder": "请输入手机号", "borderWidth": 1, "textColor": [51, 51, 51], "padding": 10},
    {"kind": "label", "outlet": "line", "parent": "panel", "frame": [20, 60, 335, 1],
     "backgroundColor": [199, 199, 199]},
    {"kind": "button", "outlet": "submit", "frame": [20, 320, 335, 44], "text": "登录",
     "action": "submit:", "cornerRadius": 3},
    {"kind": "button", "outlet": "other", "frame": [20, 380, 335, 44], "action": "missing:"},
    {"kind": "gadget", "outlet": "strange"}
  ]})";

TEST(InterfaceFile, BuildsNamedControlsIntoTheirParentsAndBindsActions)
{
    std::vector<std::string> lines;
    fnd::LogCapture capture([&](const std::string& line) { lines.push_back(line); });
    auto file = ui::InterfaceFile::parse(kSample, "sample");
    ASSERT_TRUE(file);

    auto root = ui::View::create({0, 0, 375, 667});
    int submitted = 0;
    // Only submit: is supplied, so the other button's missing: action stays unbound.
    auto outlets = file->instantiate(*root, {{"submit:", [&](ui::Button&) { ++submitted; }}});

    EXPECT_EQ(root->backgroundColor(), gfx::Color::rgb(238, 238, 238));
    ASSERT_EQ(outlets.count("phone"), 1u);
    // The phone field was placed under its parent panel, and it can still be found from the root
    // by its name.
    EXPECT_EQ(outlets["phone"]->superview(), outlets["panel"].get());
    EXPECT_EQ(root->viewNamed("phone"), outlets["phone"].get());
    auto* phone = dynamic_cast<ui::TextField*>(outlets["phone"].get());
    ASSERT_NE(phone, nullptr);
    EXPECT_EQ(phone->placeholder(), "请输入手机号");
    EXPECT_EQ(phone->borderWidth(), 1);
    EXPECT_EQ(phone->horizontalPadding(), 10);
    EXPECT_EQ(outlets["line"]->backgroundColor(), gfx::Color::rgb(199, 199, 199));

    auto* submit = dynamic_cast<ui::Button*>(outlets["submit"].get());
    ASSERT_NE(submit, nullptr);
    EXPECT_EQ(submit->currentTitle(), "登录");
    // The corner radius turns on clipping to bounds.
    EXPECT_TRUE(submit->clipsToBounds());
    submit->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(submitted, 1);

    // An action the screen lacks and an unknown kind are reported, not fatal.
    EXPECT_EQ(outlets.count("strange"), 0u);
    // One line for the missing action, one for the unknown kind.
    EXPECT_EQ(lines.size(), 2u);
    // Action names are listed in file order, bound or not.
    EXPECT_EQ(file->actionNames(), (std::vector<std::string>{"submit:", "missing:"}));
}

// Each outlet member's class says what it expects; the file may disagree.
TEST(InterfaceFile, ColoursMayBeNamedByTheScreen)
{
    std::vector<std::string> lines;
    fnd::LogCapture capture([&](const std::string& line) { lines.push_back(line); });
    auto file = ui::InterfaceFile::parse(R"({
      "view": {"backgroundColor": "page"},
      "controls": [
        {"kind": "label", "outlet": "title", "frame": [0, 0, 100, 20], "textColor": "text",
         "borderColor": "nowhere"}]})", "named");
    ASSERT_TRUE(file);

    auto root = ui::View::create({0, 0, 375, 667});
    const ui::InterfaceFile::ColorNames colors {{"page", gfx::Color::rgb(238, 238, 238)},
                                                {"text", gfx::Color::rgb(51, 51, 51)}};
    // The colour names passed here resolve the string colours in the file.
    auto outlets = file->instantiate(*root, {}, colors);

    EXPECT_EQ(root->backgroundColor(), gfx::Color::rgb(238, 238, 238));
    auto* title = dynamic_cast<ui::Label*>(outlets["title"].get());
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->textColor(), gfx::Color::rgb(51, 51, 51));
    // A name the screen does not give is reported and leaves the colour as it was.
    EXPECT_EQ(title->borderColor(), ui::View::create({})->borderColor());
    ASSERT_EQ(lines.size(), 1u);
    // The single log line names the unknown colour.
    EXPECT_NE(lines[0].find("nowhere"), std::string::npos);
}

TEST(InterfaceFile, TheBinderSetsOutletsOfTheirMembersClassOnly)
{
    fnd::LogCapture quiet([](const std::string&) {});
    auto file = ui::InterfaceFile::parse(kSample, "sample");
    ASSERT_TRUE(file);
    auto root = ui::View::create({0, 0, 375, 667});
    auto outlets = file->instantiate(*root, {});

    struct Case { const char* name; const char* outlet; bool bound; const char* logged; };
    const Case cases[] = {
        {"a text field into a text field", "phone", true, nullptr},
        {"a label into a text field", "line", false, "outlet \"line\" is a ui::Label, not the ui::TextField"},
        {"a name the file lacks", "email", false, "no outlet \"email\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines;
        fnd::LogCapture capture([&lines](const std::string& line) { lines.push_back(line); });
        // Each case starts pointing at the phone field, so a failed bind shows up as the pointer
        // being reset, not merely left alone.
        std::weak_ptr<ui::TextField> field = std::dynamic_pointer_cast<ui::TextField>(outlets["phone"]);
        // A fresh binder per case; a logged message names both the outlet and the file, here
        // sample.
        file->binder(outlets).bind(c.outlet, field);
        EXPECT_EQ(!field.expired(), c.bound);
        if (c.bound) {
            // A successful bind points at the control stored under that outlet.
            EXPECT_EQ(field.lock(), outlets[c.outlet]);
        }
        ASSERT_EQ(lines.size(), c.logged ? 1u : 0u);
        if (c.logged) {
            EXPECT_NE(lines[0].find(c.logged), std::string::npos) << lines[0];
            EXPECT_NE(lines[0].find("sample"), std::string::npos) << lines[0];
        }
    }
    // A member of a base class takes any control.
    std::weak_ptr<ui::View> panel;
    std::weak_ptr<ui::Button> submit;
    // bind returns the binder, so calls chain; the View member takes the label, and the Button
    // member takes the button.
    file->binder(outlets).bind("line", panel).bind("submit", submit);
    EXPECT_EQ(panel.lock(), outlets["line"]);
    EXPECT_EQ(submit.lock(), outlets["submit"]);
}

TEST(InterfaceFile, MalformedOrMissingFilesGiveNothing)
{
    fnd::LogCapture capture([](const std::string&) {});
    // Broken JSON, a controls value of the wrong type and a name with no file all give a null
    // result.
    EXPECT_FALSE(ui::InterfaceFile::parse("{", "broken"));
    EXPECT_FALSE(ui::InterfaceFile::parse(R"({"controls": 3})", "wrong kind"));
    EXPECT_FALSE(ui::InterfaceFile::named("Core", "no such screen"));
}

// A screen made again reads nothing: the file read first is kept, so a
// change on disk (or the file's removal) no longer matters.
TEST(InterfaceFile, FileIsReadOnceAndKept)
{
    // A temporary resources root, named by process id, holds Sample/Interfaces/screen.json; the
    // resources environment variable then points named() at it.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("interface-file-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Sample" / "Interfaces");
    const std::filesystem::path file = root / "Sample" / "Interfaces" / "screen.json";
    std::ofstream(file) << kSample;
    std::optional<std::string> previous;
    // The old value is kept so it can be restored afterwards, or the variable unset if there was
    // none.
    if (const char* resources = std::getenv("LANJING_RESOURCES"))
        previous = resources;
    ::setenv("LANJING_RESOURCES", root.c_str(), 1);
    fnd::LogCapture capture([](const std::string&) {});

    auto first = ui::InterfaceFile::named("Sample", "screen");
    // Removing the file between the two calls shows that the second is served from what the first
    // read.
    std::filesystem::remove(file);
    auto second = ui::InterfaceFile::named("Sample", "screen");

    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->outletNames(), first->outletNames());
    // Keeping files read earlier does not make unknown names succeed.
    EXPECT_FALSE(ui::InterfaceFile::named("Sample", "never written"));
    if (previous)
        ::setenv("LANJING_RESOURCES", previous->c_str(), 1);
    else
        ::unsetenv("LANJING_RESOURCES");
    std::filesystem::remove_all(root);
}

TEST(InterfaceFile, PictureNamesInFileOrder)
{
    // Only controls with a picture key contribute; the label in between is skipped.
    auto file = ui::InterfaceFile::parse(R"({"controls": [
        {"kind": "imageView", "outlet": "head", "picture": "登录头像"},
        {"kind": "label", "outlet": "title", "text": "登录"},
        {"kind": "button", "outlet": "agree", "picture": "用户协议按钮"}]})", "pictures");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->pictureNames(), (std::vector<std::string>{"登录头像", "用户协议按钮"}));
}

} // namespace
