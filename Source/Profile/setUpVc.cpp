/*
 * Runs the settings screen: a table of rows, with a red log-out button placed under it. With
 * `number` 1 the rows are the reminder switch, the about page and cache clearing; any other
 * `number` drops the switch. A switch change is stored on the device at once and sent to the
 * server. reminderSettled counts the changes and their replies, and once all are answered it rolls
 * the stored value back to the newest one the server confirmed. Cache work runs off the main
 * thread through walkCacheFolder, which keeps the screen alive until the result comes back on the
 * main thread.
 */
#include "Profile/setUpVc.h"

#include "Core/BackNavigation.h"
#include "Core/CustomButton.h"
#include "Core/HouseLook.h"
#include "Core/NetworkRequest.h"
#include "Core/ScreenRequest.h"
#include "Core/ScreenSize.h"
#include "Core/ZVUser.h"
#include "Core/helperTool.h"
#include "Core/personLog.h"
#include "Foundation/DispatchQueue.h"
#include "Foundation/Log.h"
#include "Foundation/Memory.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Value.h"
#include "Graphics/GlyphPreparation.h"
#include "Profile/CacheFolder.h"
#include "Profile/SignOut.h"
#include "Profile/StoredUserWriter.h"
#include "Profile/ourweb.h"
#include "UI/AlertController.h"
#include "UI/BarButtonItem.h"
#include "UI/ImageView.h"
#include "UI/Label.h"
#include "UI/NavigationBar.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"
#include "UI/Switch.h"
#include "UI/TabBarController.h"

namespace {

// The table is rows times this high, e.g. 3 rows give 132 points, and the log-out button is placed
// from that height.
constexpr double kRowHeight = 44;
constexpr double kRowTextSize = 16;
constexpr double kLogOutTextSize = 18;
constexpr const char* kTitle = "设置";
constexpr const char* kLogOutTitle = "退出登录";
constexpr const char* kReminderText = "新项目上线提醒";
constexpr const char* kAboutText = "关于我们";
constexpr const char* kClearCacheText = "清理缓存";
// All rows share this one reuse identifier, so a cell made for the reminder row can come back for
// the other rows and the other way round.
constexpr const char* kCellIdentifier = "zorvinjinrongcell";

// The switch is on only when the stored text reads as the integer 1, which is what yesorNo writes
// for on; "0" reads as off.
bool remindsOf(const std::string& isProjectRemind)
{
    return fnd::intValue(fnd::Value(isProjectRemind)) == 1;
}

} // namespace

std::shared_ptr<setUpVc> setUpVc::create()
{
    return std::shared_ptr<setUpVc>(new setUpVc());
}

// The texts and fonts listed here must stay the same as the ones viewDidLoad, the cells and the
// log-out button set, or the prepared glyphs will not match what is drawn.
void setUpVc::prepareGlyphs()
{
    gfx::prepareGlyphs({{ui::NavigationBar::kTitleFont, {kTitle}},
                        {gfx::Font::system(kRowTextSize), {kReminderText, kAboutText, kClearCacheText}},
                        {gfx::Font::system(kLogOutTextSize), {kLogOutTitle}}},
                       ui::Screen::main().scale(), {});
}

void setUpVc::viewDidLoad()
{
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    setTitle(kTitle);
    // The back item has an empty title, so screens pushed from here, such as the about page, show
    // a back arrow without text.
    navigationItem().setBackBarButtonItem(ui::BarButtonItem::create(""));
    view()->setBackgroundColor(HouseColors::listBackground);
    view()->addSubview(tableView());
    view()->addSubview(logOutAction());
    if (ui::TabBarController* tabs = tabBarController())
        tabs->view()->setBackgroundColor(HouseColors::listBackground);
    // The back handler is taken weakly, so the bar item does not keep the screen alive.
    setNaviBackItem(*this, fnd::weakMethod(this, &setUpVc::back));
    std::shared_ptr<personLog> user = ZVUser::getPersonDetail();
    // This is the baseline for the confirmed value; reminderSettled falls back to it if the server
    // confirms no change. With no stored user it starts empty.
    m_confirmedRemind = user ? user->isProjectRemind : std::string();
}

void setUpVc::viewWillAppear(bool)
{
    // The bar is shown again, without animation, each time the screen appears, whatever state the
    // screen before it left the bar in.
    if (ui::NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, false);
}

std::shared_ptr<ui::TableView> setUpVc::tableView()
{
    if (!m_tableView) {
        // `number` is read only once, when the table is first made, so setNumber must be called
        // before the view loads. numberOfRowsInSection and rowAt use the same 3-or-2 rule.
        const double rows = number == 1 ? 3 : 2;
        m_tableView = ui::TableView::create({0, 0, screenWidth(), rows * kRowHeight});
        m_tableView->setName("tableView");
        m_tableView->setBackgroundColor(HouseColors::listBackground);
        m_tableView->setRowHeight(kRowHeight);
        m_tableView->setDataSource(fnd::weakRef(this));
        m_tableView->setDelegate(fnd::weakRef(this));
    }
    return m_tableView;
}

std::shared_ptr<CustomButton> setUpVc::logOutAction()
{
    if (!m_logOutAction) {
        // The button sits 15 points under the table, with 16-point margins on each side; e.g. 2
        // rows give a table 88 high, so the button's top is at 103.
        const gfx::Rect table = tableView()->frame();
        m_logOutAction = CustomButton::create(ui::ButtonType::Custom,
                                              {16, table.maxY() + 15, screenWidth() - 32, 44});
        m_logOutAction->setName("logOutAction");
        m_logOutAction->setTextFont(kLogOutTextSize);
        m_logOutAction->setTextColorWithR(255, 255, 255, 1);
        m_logOutAction->setBackgroundColor(HouseColors::themeRed);
        m_logOutAction->setTitleNormal(kLogOutTitle);
        m_logOutAction->setCornerRadius(3);
        m_logOutAction->addTarget(fnd::weakRef(this), &setUpVc::logOut);
    }
    return m_logOutAction;
}

// Turns a row index into its kind. Without the reminder row, indices shift down by one, and any
// index past the last known row maps to ClearCache.
setUpVc::Row setUpVc::rowAt(long row) const
{
    if (number == 1)
        return row == 0 ? Row::Reminder : (row == 1 ? Row::About : Row::ClearCache);
    return row == 0 ? Row::About : Row::ClearCache;
}

long setUpVc::numberOfRowsInSection(ui::TableView&, long)
{
    return number == 1 ? 3 : 2;
}

std::shared_ptr<ui::TableViewCell> setUpVc::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath)
{
    auto cell = table.dequeueReusableCell<ui::TableViewCell>(kCellIdentifier);
    // A reused cell may still carry the reminder's switch.
    for (const auto& subview : std::vector(cell->contentView()->subviews()))
        if (subview.get() != &cell->textLabel())
            subview->removeFromSuperview();
    // The font and colour are set again on every dequeue, because a reused cell keeps whatever it
    // had before.
    cell->textLabel().setFont(gfx::Font::system(kRowTextSize));
    cell->textLabel().setTextColor(gfx::Color::rgb(49, 51, 51));

    const Row row = rowAt(indexPath.row);
    if (row == Row::Reminder) {
        cell->textLabel().setText(kReminderText);
        // A reused cell may still carry the arrow accessory, so the reminder row clears it.
        cell->setAccessoryView(nullptr);
        std::shared_ptr<personLog> user = ZVUser::getPersonDetail();
        // The switch's state is read from the stored user each time the cell is built, so
        // reloadData after a rollback shows the restored value.
        const std::string stored = user ? user->isProjectRemind : std::string();
        fnd::log("isProjectRemind = " + stored);
        // The switch is placed at 80% of the screen width, e.g. x 300 on a 375-wide screen.
        auto reminder = ui::Switch::create({0.8 * screenWidth(), 5, 40, 30});
        reminder->setName("reminderSwitch");
        reminder->setOn(remindsOf(stored), false);
        reminder->addTarget(fnd::weakRef(this), &setUpVc::yesorNo);
        cell->contentView()->addSubview(reminder);
        return cell;
    }
    cell->textLabel().setText(row == Row::About ? kAboutText : kClearCacheText);
    // Only the about and cache rows get the arrow.
    cell->setAccessoryView(ui::ImageView::createNamed("我的进入箭头", {0, 0, 16, 16}));
    return cell;
}

void setUpVc::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& indexPath)
{
    // The row is deselected with animation, so the tapped row does not stay highlighted.
    table.deselectRowAtIndexPath(indexPath, true);
    switch (rowAt(indexPath.row)) {
    case Row::Reminder:
        // Tapping the reminder row does nothing; only the switch itself reacts.
        return;
    case Row::About:
        loadwebviewhmtl();
        return;
    case Row::ClearCache:
        // The investor's list clears at once; the project side's asks first.
        if (number == 1)
            clearFile();
        else
            askToClearCache();
        return;
    }
}

void setUpVc::back()
{
    leaveForPersonalCentre(*this, false);
}

void setUpVc::yesorNo(ui::Switch& sender)
{
    std::shared_ptr<personLog> user = ZVUser::getPersonDetail();
    // With no stored user, nothing is stored, nothing is sent and the counters stay as they are.
    if (!user)
        return;
    const std::string value = sender.isOn() ? "1" : "0";
    user->isProjectRemind = value;
    ZVUser::storePersonDetail(*user);
    fnd::log("isProjectRemind = " + value);

    // Each change gets the next number, and the unanswered count goes up until its reply settles.
    // `confirmed` is shared between the two callbacks: success sets it and settlement reads it.
    const uint64_t change = ++m_reminderChanges;
    ++m_unansweredChanges;
    auto confirmed = std::make_shared<bool>(false);
    // Only the fourth argument carries the reminder value here.
    ZVUser::updateUserWithorganization(
        "", "", "", value, "",
        ScreenRequest(*this)
            .onSuccess([confirmed](const fnd::Value& reply) {
                *confirmed = true;
                fnd::log("updateUser: " + fnd::logForm(reply, fnd::kWholeValue));
            })
            .onSettled([this, change, uid = user->uid, confirmed, value](RequestOutcome) {
                reminderSettled(change, uid, *confirmed, value);
            }));
}

// Example: change 1 (on) and change 2 (off) are sent. If 2 is confirmed and 1 fails, the confirmed
// change becomes 2, which equals the number of changes sent, so nothing is rewritten. If 1 is
// confirmed and 2 fails, the confirmed change stays at 1. Once both replies are in, "1" is written
// back to the stored user and the switch shows on again.
void setUpVc::reminderSettled(uint64_t change, const std::string& uid, bool confirmed, const std::string& value)
{
    --m_unansweredChanges;
    // Replies can overtake each other; only a newer change moves what the server holds.
    if (confirmed && change > m_confirmedChange) {
        m_confirmedChange = change;
        m_confirmedRemind = value;
    }
    // This waits until every reply is in. When the latest change was confirmed, storage already
    // holds its value, so there is nothing to do.
    if (m_unansweredChanges > 0 || m_confirmedChange == m_reminderChanges)
        return;
    // The write applies the value held when the writer runs, not the value at the time of the
    // reply.
    StoredUserWriter::change(uid, [this](personLog& user) { user.isProjectRemind = m_confirmedRemind; });
    // Reloading rebuilds the switch from the stored user that was just rewritten.
    tableView()->reloadData();
}

void setUpVc::loadwebviewhmtl()
{
    ui::NavigationController* navigation = navigationController();
    // Without a navigation controller, no page opens.
    if (!navigation)
        return;
    auto page = ourweb::create();
    // The about page's address is the request base address followed by a fixed path.
    page->setUrl(NetworkRequest::baseAddress() + "/user/about.htm");
    navigation->push(page, true);
}

// Runs `walk` on the global queue and posts its result to the main run loop, where `then` is
// called on this screen.
template <typename Result>
bool setUpVc::walkCacheFolder(Result (*walk)(), void (setUpVc::*then)(Result))
{
    // Only one walk runs at a time. The hold is set until the result arrives, so a tap meanwhile
    // returns false and is dropped.
    if (m_heldWhileWalking)
        return false;
    // shared_from_this needs the screen to be owned by a shared_ptr, which create() ensures.
    m_heldWhileWalking = std::static_pointer_cast<setUpVc>(shared_from_this());
    // Only a weak reference crosses threads, so the screen is never let go
    // off the main thread; the hold above keeps it alive meanwhile.
    std::weak_ptr<setUpVc> weak = m_heldWhileWalking;
    fnd::DispatchQueue::global().async([weak, walk, then] {
        Result result = walk();
        // The weak reference is locked on the main thread. While the hold is in place, the lock
        // succeeds.
        fnd::RunLoop::main().postFromAnyThread([weak, then, result] {
            std::shared_ptr<setUpVc> self = weak.lock();
            if (!self)
                return;
            // The hold is dropped before `then` runs, so `then` or anything it leads to (the
            // question's clearFile) can start a new walk.
            self->m_heldWhileWalking.reset();
            ((*self).*then)(result);
        });
    });
    return true;
}

void setUpVc::askToClearCache()
{
    // First the folder is measured; the question is asked with the measured size.
    walkCacheFolder(&CacheFolder::sizeInMegabytes, &setUpVc::showClearingQuestion);
}

void setUpVc::showClearingQuestion(float megabytes)
{
    // The settings were left while the folder was measured: nobody to ask.
    if (!view()->window())
        return;
    // The size is shown with one decimal, e.g. 12.34 megabytes reads "12.3".
    auto question = ui::AlertController::create("提示", fnd::format("是否清除%.1fM缓存", static_cast<double>(megabytes)));
    // The alert holds the screen only weakly. Choosing "清除" walks the folder again, this time to
    // empty it.
    question->addAction({"清除", ui::AlertActionStyle::Default, [weak = fnd::weakRef(this)](const ui::AlertAction&) {
                             if (auto self = weak.lock())
                                 self->clearFile();
                         }});
    // The question's cancelling button, in the cancel style, so the desktop's Esc presses it too.
    question->addAction({"不了", ui::AlertActionStyle::Cancel, {}});
    present(question, true);
}

void setUpVc::clearFile()
{
    // `clear` reports whether the folder was emptied, and showClearingResult turns that into one
    // of two toasts.
    walkCacheFolder(&CacheFolder::clear, &setUpVc::showClearingResult);
}

void setUpVc::showClearingResult(bool cleared)
{
    if (cleared)
        clearCachSuccess();
    else
        helperTool::showMessage("清理失败");
}

void setUpVc::clearCachSuccess()
{
    helperTool::showMessage("清理成功");
}

void setUpVc::logOut(ui::Button&)
{
    // Logging out always asks first; "取消" simply closes the alert.
    auto question = ui::AlertController::create("提示", "确认退出当前账号");
    question->addAction({"确认", ui::AlertActionStyle::Default, [weak = fnd::weakRef(this)](const ui::AlertAction&) {
                             // Replacing the root releases this screen; it stays alive until sign-out returns.
                             auto self = weak.lock();
                             if (!self)
                                 return;
                             signOutToSignIn();
                         }});
    question->addAction({"取消", ui::AlertActionStyle::Cancel, {}});
    present(question, true);
}
