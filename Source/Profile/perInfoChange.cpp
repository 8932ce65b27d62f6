/*
 * Edits one text, the organization or the introduction depending on which optional is set, in a
 * limited entry with a counter, and hands it to block on "确认" before popping. An introduction
 * equal to the placeholder becomes the text view's placeholder, so the editor starts empty.
 */
#include "Profile/perInfoChange.h"

#include "Core/JYZTextView.h"
#include "Core/helperTool.h"
#include "Foundation/Memory.h"
#include "Foundation/Value.h"
#include "Profile/ProfileDraft.h"
#include "UI/BarButtonItem.h"
#include "UI/Label.h"
#include "UI/NavigationController.h"

std::shared_ptr<perInfoChange> perInfoChange::create()
{
    return std::shared_ptr<perInfoChange>(new perInfoChange());
}

void perInfoChange::viewDidLoad()
{
    navigationItem().setRightBarButtonItem(
        ui::BarButtonItem::create("确认", [weak = fnd::weakRef(this)](ui::BarButtonItem&) {
            if (auto self = weak.lock())
                self->complete();
        }));
    // Below the bar, whether or not the stack's bar is translucent.
    setEdgesForExtendedLayout(ui::RectEdgeNone);
    view()->setBackgroundColor(gfx::Color::white());
    entry.build(*view(), fnd::weakRef(this));

    // origation wins if both are set; with neither, the entry stays empty and the title unset.
    if (origation) {
        entry.textView->setText(*origation);
        setTitle("机构");
    } else if (usrinfo) {
        if (*usrinfo == kNoIntroductionText)
            entry.textView->setPlaceholder(kNoIntroductionText);
        else
            entry.textView->setText(*usrinfo);
        setTitle("个人简介");
    }
    // A stored text longer than the limit shows its full length until the first change cuts it.
    entry.showCount();
}

void perInfoChange::textViewDidChange(ui::TextView&)
{
    // After a cut the counter shows only the bare length, without what showCount adds.
    if (entry.cutToLimit())
        entry.numLabel->setText(fnd::format("%ld", entry.length()));
    else
        entry.showCount();
}

void perInfoChange::complete()
{
    const std::string text = entry.textView ? entry.textView->text() : std::string();
    if (text.empty()) {
        helperTool::showMessage("请输入个人简介内容");
        return;
    }
    // Keeps this screen alive while block runs, since the block may drop the last other reference;
    // block is copied for the same reason.
    auto protect = fnd::strongRef(this);
    if (auto completion = block)
        completion(text);
    // Pops only if this editor is still on top, so a block that already navigated is not followed
    // by a second pop.
    if (ui::NavigationController* navigation = navigationController(); navigation && navigation->topViewController() == this)
        navigation->pop(true);
}

void perInfoChange::touchesEnded(const ui::Touch&)
{
    // Ending editing on the whole view dismisses the keyboard when a touch misses the text view.
    view()->endEditing(true);
}
