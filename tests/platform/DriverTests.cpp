/*
 * Drives views shown on a TestHost through host::Driver and checks what each action leaves behind:
 * keyboard edits, taps, finding views, the screen-text dump, back swipes, alerts, scrolling and
 * swipe-to-delete. Each test or case builds its views, shows them with host.show, acts through the
 * driver and compares the resulting model state. Actions return host::Outcome, which tests as a
 * bool and carries a message when it fails. Where an action starts an animation, driver.advance
 * moves time on before the effects are checked.
 */
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>

#include "Foundation/RunLoop.h"
#include "Foundation/Value.h"
#include "Foundation/Timer.h"
#include "Host/Driver.h"
#include "UI/AlertController.h"
#include "UI/Button.h"
#include "UI/Label.h"
#include "UI/NavigationController.h"
#include "UI/RefreshHeader.h"
#include "UI/ScrollView.h"
#include "UI/TableView.h"
#include "UI/TextField.h"
#include "UI/View.h"
#include "support/SampleScreen.h"
#include "support/TestHost.h"

namespace {

// One delegate call as recorded; the defaulted equality lets EXPECT_EQ compare whole vectors of
// edits.
struct Edit {
    ui::TextRange range;
    std::string replacement;
    friend bool operator==(const Edit&, const Edit&) = default;
};

// Prints an edit as {location,length,"text"} so that gtest failure output shows which recorded
// edit differs.
std::ostream& operator<<(std::ostream& out, const Edit& edit)
{
    return out << "{" << edit.range.location << "," << edit.range.length << ",\"" << edit.replacement << "\"}";
}

// Records every edit offered to the field and allows at most `limit` UTF-16 units.
class RecordingDelegate : public ui::TextFieldDelegate {
public:
    // Accepts the edit only if the resulting length fits: current UTF-16 length, minus the
    // replaced length, plus the inserted length. For "1380000000" (10 units), inserting "1" gives
    // 10 - 0 + 1 = 11 and is accepted; "2" then gives 12 and is refused.
    bool shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range, const std::string& text) override
    {
        // The edit is pushed before the decision, so refused edits are in the list too.
        edits.push_back({range, text});
        return fnd::utf16Length(field.text()) - range.length + fnd::utf16Length(text) <= limit;
    }

    std::vector<Edit> edits;
    long limit = 11;
};

// A screen with one plain view to lay test views on.
std::shared_ptr<ui::ViewController> emptyScreen()
{
    return ui::ViewController::create();
}

} // namespace

// Locations and lengths are UTF-16 units. "😀" is a surrogate pair, so after "13😀" the next key
// lands at 1 + 1 + 2 = 4, and deleting it from "a😀" gives range {1, 2}. Each Han character here is
// one unit, so "投资" ends at 2.
TEST(HostDriverKeyboard, EditsCarryTheRangesAKeyboardWouldSend)
{
    enum class Step { Type, Paste, Delete };
    struct Case {
        const char* name;
        std::string before;
        Step step;
        std::string input;
        std::vector<Edit> edits;
        std::string after;
    };
    const Case cases[] = {
        {"typing appends one key at a time", "", Step::Type, "13😀8",
         {{{0, 0}, "1"}, {{1, 0}, "3"}, {{2, 0}, "😀"}, {{4, 0}, "8"}}, "13😀8"},
        {"typing goes on from existing text", "投资", Step::Type, "人",
         {{{2, 0}, "人"}}, "投资人"},
        {"a refused key leaves the text and the next key still comes", "1380000000", Step::Type, "12",
         {{{10, 0}, "1"}, {{11, 0}, "2"}}, "13800000001"},
        {"paste is one edit at the cursor", "ab", Step::Paste, "中文😀",
         {{{2, 0}, "中文😀"}}, "ab中文😀"},
        {"delete takes a surrogate pair whole", "a😀", Step::Delete, "",
         {{{1, 2}, ""}}, "a"},
    };
    // A fresh host, field and delegate for each case keeps first-responder and edit state from
    // carrying over.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHost host;
        auto screen = emptyScreen();
        auto field = ui::TextField::create({20, 100, 300, 40});
        field->setName("phone");
        auto delegate = std::make_shared<RecordingDelegate>();
        field->setDelegate(delegate);
        field->setText(c.before);
        screen->view()->addSubview(field);
        host.show(screen);

        host::Driver& driver = host.driver();
        host::Outcome outcome = c.step == Step::Type    ? driver.type("phone", c.input)
                                : c.step == Step::Paste ? driver.paste("phone", c.input)
                                                        : driver.deleteBackward("phone");
        ASSERT_TRUE(outcome) << outcome.message();
        // Each kind of step is expected to leave the field as first responder.
        EXPECT_TRUE(field->isFirstResponder());
        EXPECT_EQ(delegate->edits, c.edits);
        EXPECT_EQ(field->text(), c.after);
    }
}

// The tap goes to the label's text, yet the button under it must receive it. The disabled case
// still expects the tap outcome to succeed, but no action runs.
TEST(HostDriverTouches, TapsReachTheButtonUnderALabelUnlessItIsDisabled)
{
    struct Case {
        const char* name;
        bool enabled;
        int expectedTaps;
    };
    const Case cases[] = {{"enabled button", true, 1}, {"disabled button", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHost host;
        auto screen = emptyScreen();
        auto button = ui::Button::create(ui::ButtonType::Custom, {100, 200, 120, 40});
        int taps = 0;
        button->addAction([&taps](ui::Button&) { ++taps; });
        button->setEnabled(c.enabled);
        // The countdown shape: a label over the whole button shows the text.
        auto countdown = ui::Label::create(button->bounds());
        countdown->setText("60s");
        button->addSubview(countdown);
        screen->view()->addSubview(button);
        host.show(screen);

        ASSERT_TRUE(host.driver().tap("60s"));
        EXPECT_EQ(taps, c.expectedTaps);
    }
}

TEST(HostDriverFinding, HiddenCoveredAndClippedViewsAreNotVisibleButNamedOnesCanBeRead)
{
    TestHost host;
    auto screen = emptyScreen();
    auto hidden = ui::Label::create({20, 100, 100, 30});
    hidden->setName("hidden");
    hidden->setText("藏起来");
    hidden->setHidden(true);
    auto clip = ui::View::create({20, 150, 100, 30});
    clip->setClipsToBounds(true);
    // Its y of 40 lies below clip's 30-point height, so the label is clipped away entirely.
    auto outside = ui::Label::create({0, 40, 100, 30});
    outside->setText("框外");
    clip->addSubview(outside);
    auto under = ui::Label::create({20, 200, 100, 30});
    under->setText("被盖住");
    // The cover spans y 190 to 250, over the label's 200 to 230, and is added after the label, so
    // it sits on top.
    auto cover = ui::View::create({0, 190, 375, 60});
    cover->setBackgroundColor(gfx::Color::white());
    // The casts give the initializer list a single element type.
    for (const auto& view : {std::static_pointer_cast<ui::View>(hidden), clip, std::static_pointer_cast<ui::View>(under), cover})
        screen->view()->addSubview(view);
    host.show(screen);

    host::Driver& driver = host.driver();
    EXPECT_EQ(driver.viewWithText("藏起来"), nullptr);
    EXPECT_EQ(driver.viewWithText("框外"), nullptr);
    EXPECT_EQ(driver.viewWithText("被盖住"), nullptr);
    // viewNamed finds a view by name even while it is hidden. tapNamed refuses it with the message
    // below.
    ASSERT_EQ(driver.viewNamed("hidden"), hidden.get());
    EXPECT_TRUE(driver.viewNamed("hidden")->isHidden());
    host::Outcome tapped = driver.tapNamed("hidden");
    EXPECT_FALSE(tapped);
    EXPECT_EQ(tapped.message(), "tap: 'hidden' is not visible");
    // None of the labels is visible, so the dump is empty.
    EXPECT_EQ(driver.screenText(), "");
}

TEST(HostDriverScreen, TextDumpListsVisibleTextsInReadingOrder)
{
    TestHost host;
    host.show(SampleScreen::createInNavigation());
    ASSERT_TRUE(host.driver().tap("点我"));

    // The count label shows "1" after the tap. The dump is expected to list one text per line, top
    // to bottom.
    EXPECT_EQ(host.driver().screenText(), "样例\n你好，世界\n请输入姓名\n点我\n1\n下一页\n");
    ASSERT_TRUE(host.driver().tap("下一页"));
    // The push animates; half a second lets it finish before the new screen is read.
    host.driver().advance(0.5);
    EXPECT_EQ(host.driver().screenText(), "< 样例\n第二页\n欢迎\n");
}

TEST(HostDriverNavigation, BackSwipeIsRefusedWhenTheControllerTurnedItOff)
{
    struct Case {
        const char* name;
        bool enabled;
        const char* titleAfter;
    };
    const Case cases[] = {{"gesture on", true, "样例"}, {"gesture off", false, "第二页"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHost host;
        auto navigation = SampleScreen::createInNavigation();
        host.show(navigation);
        ASSERT_TRUE(host.driver().tap("下一页"));
        host.driver().advance(0.5);
        // The flag is set after the push, so only the back swipe sees it.
        navigation->setInteractivePopGestureEnabled(c.enabled);

        // The swipe's outcome matches the flag. With the gesture off, the second screen stays on
        // top.
        EXPECT_EQ(static_cast<bool>(host.driver().backSwipe()), c.enabled);
        host.driver().advance(0.5);
        EXPECT_EQ(navigation->topViewController()->title(), c.titleAfter);
    }
}

TEST(HostDriverAlerts, PressByTitleRunsTheHandlerAfterTheAlertHasGone)
{
    TestHost host;
    auto screen = emptyScreen();
    host.show(screen);
    auto alert = ui::AlertController::create("提示", "确认退出当前账号");
    std::vector<std::string> seen;
    bool alertGoneInHandler = false;
    alert->addAction({"确认", ui::AlertActionStyle::Default, [&](const ui::AlertAction& action) {
        seen.push_back(action.title);
        // Checked inside the handler: by then neither currentAlert nor the alert's title text may
        // be found.
        alertGoneInHandler = !host.driver().currentAlert().has_value() && !host.driver().viewWithText("提示");
    }});
    alert->addAction({"取消", ui::AlertActionStyle::Cancel, {}});
    screen->present(alert, true);
    // Lets the presentation finish so that currentAlert reports the alert.
    host.driver().advance(0.5);

    std::optional<host::AlertInfo> shown = host.driver().currentAlert();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->title, "提示");
    EXPECT_EQ(shown->message, "确认退出当前账号");
    EXPECT_EQ(shown->buttonTitles, (std::vector<std::string>{"确认", "取消"}));

    host::Outcome missing = host.driver().pressAlertButton("清除");
    EXPECT_EQ(missing.message(), "alert-press: the alert has no button '清除' (it has '确认', '取消')");
    ASSERT_TRUE(host.driver().pressAlertButton("确认"));
    // Pressing dismisses first; the handler has not run until time advances.
    EXPECT_TRUE(seen.empty());
    host.driver().advance(0.5);
    EXPECT_EQ(seen, std::vector<std::string>{"确认"});
    EXPECT_TRUE(alertGoneInHandler);
    // The alert is gone, so a second press fails.
    EXPECT_FALSE(host.driver().pressAlertButton("确认"));
}

TEST(HostDriverScrolling, ADragRunsInTrackingModeAndAPullDownRefreshesOnce)
{
    TestHost host;
    auto screen = emptyScreen();
    auto scrollView = ui::ScrollView::create({0, 0, 375, 600});
    scrollView->setContentSize({375, 2000});
    int refreshes = 0;
    scrollView->setRefreshHeader(ui::RefreshHeader::create([&refreshes] { ++refreshes; }));
    screen->view()->addSubview(scrollView);
    host.show(screen);

    int defaultTicks = 0;
    int commonTicks = 0;
    auto defaultTimer = fnd::Timer::schedule(0.1, true, [&](fnd::Timer&) { ++defaultTicks; });
    auto commonTimer = fnd::Timer::schedule(0.1, true, [&](fnd::Timer&) { ++commonTicks; }, fnd::RunLoop::Mode::Common);
    // During the one-second drag the loop runs in a tracking mode. The Default-mode timer is
    // expected not to fire, while the Common-mode timer at 0.1 s fires close to 10 times; at least
    // 9 are required.
    ASSERT_TRUE(host.driver().drag(*scrollView, {0, -300}, 1.0));
    EXPECT_EQ(defaultTicks, 0);
    EXPECT_GE(commonTicks, 9);
    // A drag of -300 in y scrolls the content 300 down.
    EXPECT_EQ(scrollView->contentOffset().y, 300);
    // After the drag the loop is back in Default mode.
    EXPECT_EQ(fnd::RunLoop::main().currentMode(), fnd::RunLoop::Mode::Default);
    defaultTimer->invalidate();
    commonTimer->invalidate();

    // The pull-down starts from the top of the content.
    ASSERT_TRUE(host.driver().scrollTo(*scrollView, {0, 0}));
    ASSERT_TRUE(host.driver().pullDown(*scrollView));
    // The second pull-down comes while the first refresh is still running, so the refresh count
    // stays at 1.
    ASSERT_TRUE(host.driver().pullDown(*scrollView));
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(scrollView->refreshHeader()->isRefreshing());
}

namespace {

// Conversations in section 1 can be deleted; the notice row in section 0 cannot.
class Conversations : public ui::TableViewDataSource {
public:
    long numberOfSectionsInTableView(ui::TableView&) override { return 2; }
    // Section 0 holds only the notice row; section 1 holds one row per name.
    long numberOfRowsInSection(ui::TableView&, long section) override { return section == 0 ? 1 : static_cast<long>(names.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath) override
    {
        // Reuses a queued cell when there is one, otherwise creates one with the same identifier.
        std::shared_ptr<ui::TableViewCell> cell = table.dequeueReusableCellWithIdentifier("row");
        if (!cell)
            cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, "row");
        cell->textLabel().setText(indexPath.section == 0 ? "系统消息" : names[static_cast<size_t>(indexPath.row)]);
        return cell;
    }
    // Only conversation rows can be edited, so a delete in section 0 is refused.
    bool canEditRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) override { return indexPath.section == 1; }
    void commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle, const ui::IndexPath& indexPath) override
    {
        // The name is erased before the table is told, so the row count it reads next is already
        // one smaller.
        names.erase(names.begin() + indexPath.row);
        table.deleteRowsAtIndexPaths({indexPath}, ui::TableViewRowAnimation::Fade);
    }

    std::vector<std::string> names{"客服", "张三", "李四"};
};

} // namespace

TEST(HostDriverTables, SwipeToDeleteTapsTheRowsDeleteButton)
{
    TestHost host;
    auto screen = emptyScreen();
    auto table = ui::TableView::create({0, 0, 375, 600});
    auto conversations = std::make_shared<Conversations>();
    table->setDataSource(conversations);
    screen->view()->addSubview(table);
    host.show(screen);

    // This removes "张三", the entry at index 1 in section 1. The delete button's fade finishes
    // within the advance below.
    ASSERT_TRUE(host.driver().swipeToDelete(*table, ui::IndexPath::forRow(1, 1)));
    host.driver().advance(1);
    EXPECT_EQ(conversations->names, (std::vector<std::string>{"客服", "李四"}));
    EXPECT_EQ(host.driver().viewWithText("张三"), nullptr);

    host::Outcome refused = host.driver().swipeToDelete(*table, ui::IndexPath::forRow(0, 0));
    // The table has no name, so the message calls it an unnamed view.
    EXPECT_EQ(refused.message(), "swipe-delete: row 0/0 of an unnamed view cannot be deleted");
}
