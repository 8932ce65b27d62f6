#include "Meetings/beizhuVC.h"

#include "Core/JYZTextView.h"
#include "Core/ScreenRequest.h"
#include "Core/ScreenSize.h"
#include "Core/ZVUser.h"
#include "Core/helperTool.h"
#include "Foundation/Memory.h"
#include "Meetings/MeetingsLook.h"
#include "UI/BarButtonItem.h"
#include "UI/Label.h"
#include "UI/NavigationController.h"

namespace {

// The counter keeps clear of the screen's edge.
constexpr double kCounterInset = 12;

std::string counted(long length)
{
    return std::to_string(length) + "/" + std::to_string(beizhuVC::kLimit);
}

} // namespace

std::shared_ptr<beizhuVC> beizhuVC::create()
{
    return std::shared_ptr<beizhuVC>(new beizhuVC());
}

void beizhuVC::viewDidLoad()
{
    navigationItem().setRightBarButtonItem(ui::BarButtonItem::create("确认", [weak = fnd::weakRef(this)](ui::BarButtonItem&) {
        if (auto self = weak.lock())
            self->complete();
    }));
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    view()->setBackgroundColor(gfx::Color::white());
    setTitle("备注");
    const double width = screenWidth();

    textView = JYZTextView::create({0, 0, width, 130});
    textView->setName("textView");
    textView->setBackgroundColor(gfx::Color::white());
    textView->setFont(gfx::Font::system(16));
    textView->setTextColor(meetingsLook::kTextDark);
    textView->setPlaceholder("说点什么吧");
    textView->setDelegate(fnd::weakRef(this));
    view()->addSubview(textView);

    numLabel = ui::Label::create({0, 130, width - kCounterInset, 20});
    numLabel->setName("numLabel");
    numLabel->setFont(gfx::Font::system(16));
    numLabel->setTextColor(meetingsLook::kTextMiddle);
    numLabel->setTextAlignment(gfx::TextAlignment::Right);
    numLabel->setText(counted(0));
    view()->addSubview(numLabel);

    auto line = ui::View::create({0, 150, width, 1});
    line->setBackgroundColor(meetingsLook::kLineGrey);
    view()->addSubview(line);
}

void beizhuVC::textViewDidChange(ui::TextView& changed)
{
    // A paste past the limit keeps its first 50 units, whole characters only.
    if (fnd::utf16Length(changed.text()) > kLimit)
        changed.setText(fnd::prefixOfLength(changed.text(), kLimit));
    numLabel->setText(counted(fnd::utf16Length(changed.text())));
}

void beizhuVC::touchesEnded(const ui::Touch&)
{
    view()->endEditing(true);
}

void beizhuVC::complete()
{
    const std::string remark = textView->text();
    if (remark.empty()) {
        helperTool::showMessage("请输入内容");
        return;
    }
    if (!m_sending.isOpen())
        return;
    ZVUser::projectUserRemarkWithId(meetigID, remark,
                                    ScreenRequest(*this).holding(m_sending).onSuccess([this, remark](const fnd::Value&) {
                                        if (Block handBack = block)
                                            handBack(remark);
                                        if (ui::NavigationController* navigation = navigationController())
                                            navigation->pop(true);
                                    }));
}
