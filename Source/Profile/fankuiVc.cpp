/*
 * Shows one feedback text with a counter and a "提交" button that sends it through ZVUser, runs the
 * opener's completion and returns to the personal centre. Length is held by refusing large
 * insertions in shouldChangeTextInRange and cutting afterwards in textViewDidChange. m_sending
 * keeps a second tap from sending again while a send is in flight.
 */
#include "Profile/fankuiVc.h"

#include "Core/BackNavigation.h"
#include "Core/JYZTextView.h"
#include "Core/ReplyConvention.h"
#include "Core/ScreenRequest.h"
#include "Core/ZVUser.h"
#include "Foundation/Memory.h"
#include "Foundation/Value.h"
#include "UI/BarButtonItem.h"
#include "UI/NavigationController.h"

std::shared_ptr<fankuiVc> fankuiVc::create()
{
    return std::shared_ptr<fankuiVc>(new fankuiVc());
}

void fankuiVc::viewDidLoad()
{
    navigationItem().setRightBarButtonItem(
        ui::BarButtonItem::create("提交", [weak = fnd::weakRef(this)](ui::BarButtonItem&) {
            if (auto self = weak.lock())
                self->complete();
        }));
    // Below the bar, whether or not the stack's bar is translucent.
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    view()->setBackgroundColor(gfx::Color::white());
    setTitle("意见反馈");
    entry.build(*view(), fnd::weakRef(this));
    entry.textView->setPlaceholder("请输入您的反馈意见,帮助我们进步!");
    entry.showCount();
    setNaviBackItem(*this, fnd::weakMethod(this, &fankuiVc::back));
}

void fankuiVc::viewWillAppear(bool)
{
    if (ui::NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, false);
}

bool fankuiVc::shouldChangeTextInRange(ui::TextView&, ui::TextRange, const std::string& text)
{
    // Judges only the inserted text: 51 units or more are refused, while a shorter one is taken
    // even if the total passes the limit, and textViewDidChange cuts it.
    return fnd::utf16Length(text) <= LimitedTextEntry::kLimit;
}

void fankuiVc::textViewDidChange(ui::TextView&)
{
    entry.cutToLimit();
    entry.showCount();
}

void fankuiVc::complete()
{
    const std::string text = entry.textView ? entry.textView->text() : std::string();
    if (text.empty()) {
        showNoticeAlert(*this, "请输入您要反馈的内容");
        return;
    }
    // A closed gate means a send is under way, so the tap sends nothing.
    if (!m_sending.isOpen())
        return;
    ZVUser::feedBackWithfeedback(text, ScreenRequest(*this).holding(m_sending).onSuccess([this](const fnd::Value&) {
        // The completion may be the last thing holding something of the opener's; keep a copy.
        if (auto completion = block)
            completion();
        // Leaves only after the completion has run.
        leaveForPersonalCentre(*this, true);
    }));
}

void fankuiVc::back()
{
    // Same return path as after a successful send, without sending.
    leaveForPersonalCentre(*this, true);
}
