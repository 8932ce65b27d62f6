/*
 * Builds the shared text entry into a given view and keeps its text within kLimit UTF-16 units.
 * build must run first: until then length is 0, and cutToLimit and showCount do nothing.
 */
#include "Profile/LimitedTextEntry.h"

#include "Core/JYZTextView.h"
#include "Core/ScreenSize.h"
#include "Foundation/Value.h"
#include "UI/Label.h"
#include "UI/View.h"

namespace {

constexpr double kTextHeight = 130;
constexpr double kCounterHeight = 20;
// Keeps the text and the counter off the screen's edges.
constexpr double kSideMargin = 10;

} // namespace

void LimitedTextEntry::build(ui::View& view, std::weak_ptr<ui::TextViewDelegate> delegate)
{
    const double width = screenWidth();
    // The text view's width follows the host view's bounds, while the counter and the line below
    // follow the screen's width.
    textView = JYZTextView::create({kSideMargin, 0, view.bounds().width() - 2 * kSideMargin, kTextHeight});
    textView->setName("textView");
    textView->setBackgroundColor(gfx::Color::white());
    textView->setDelegate(std::move(delegate));
    textView->setFont(gfx::Font::system(16));
    textView->setTextColor(gfx::Color::rgb(51, 51, 51));
    view.addSubview(textView);

    numLabel = ui::Label::create({kSideMargin, kTextHeight, width - 2 * kSideMargin, kCounterHeight});
    numLabel->setName("numLabel");
    numLabel->setTextAlignment(gfx::TextAlignment::Right);
    numLabel->setFont(gfx::Font::system(16));
    numLabel->setTextColor(gfx::Color::rgb(102, 102, 102));
    numLabel->setBackgroundColor(gfx::Color::white());
    view.addSubview(numLabel);

    // The 1-point line sits at y 150, right under the counter, across the full screen width.
    auto line = ui::View::create({0, kTextHeight + kCounterHeight, width, 1});
    line->setBackgroundColor(gfx::Color::rgb(199, 199, 199));
    view.addSubview(line);
}

bool LimitedTextEntry::cutToLimit()
{
    // A text of exactly 50 units is left alone and reports no cut.
    if (!textView || length() <= kLimit)
        return false;
    textView->setText(fnd::prefixOfLength(textView->text(), kLimit));
    return true;
}

long LimitedTextEntry::length() const
{
    return textView ? fnd::utf16Length(textView->text()) : 0;
}

void LimitedTextEntry::showCount()
{
    // A 12-unit text shows "12/50".
    if (numLabel)
        numLabel->setText(fnd::format("%ld/%ld", length(), kLimit));
}
