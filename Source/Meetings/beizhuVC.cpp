/*
 * Builds the remark screen and sends the remark when "确认" is tapped. `viewDidLoad` wires the bar
 * button through a weak reference and sets up the shared limited text entry. `complete` refuses
 * empty text and sends through a request gate. On success it hands the remark to `block` and pops
 * the screen.
 */
#include "Meetings/beizhuVC.h"

#include "Core/JYZTextView.h"
#include "Core/ScreenRequest.h"
#include "Core/ZVUser.h"
#include "Core/helperTool.h"
#include "Foundation/Memory.h"
#include "UI/BarButtonItem.h"
#include "UI/NavigationController.h"

std::shared_ptr<beizhuVC> beizhuVC::create()
{
    return std::shared_ptr<beizhuVC>(new beizhuVC());
}

void beizhuVC::viewDidLoad()
{
    // The action holds only a weak reference, so a tap after the screen is gone does nothing.
    navigationItem().setRightBarButtonItem(ui::BarButtonItem::create("确认", [weak = fnd::weakRef(this)](ui::BarButtonItem&) {
        if (auto self = weak.lock())
            self->complete();
    }));
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    view()->setBackgroundColor(gfx::Color::white());
    setTitle("备注");
    entry.build(*view(), fnd::weakRef(this));
    entry.textView->setPlaceholder("说点什么吧");
    entry.showCount();
}

void beizhuVC::textViewDidChange(ui::TextView&)
{
    // A paste past the limit keeps its first 50 units, whole characters only.
    entry.textViewDidChange();
}

void beizhuVC::touchesEnded(const ui::Touch&)
{
    view()->endEditing(true);
}

void beizhuVC::complete()
{
    const std::string remark = entry.textView->text();
    if (remark.empty()) {
        helperTool::showMessage("请输入内容");
        return;
    }
    // While a send is pending the gate is closed and a further tap is silently ignored.
    if (!m_sending.isOpen())
        return;
    ZVUser::projectUserRemarkWithId(meetigID, remark,
                                    ScreenRequest(*this).holding(m_sending).onSuccess([this, remark](const fnd::Value&) {
                                        // `block` is copied before it is called, and an unset
                                        // block is skipped while the screen still pops.
                                        if (Block handBack = block)
                                            handBack(remark);
                                        if (ui::NavigationController* navigation = navigationController())
                                            navigation->pop(true);
                                    }));
}
