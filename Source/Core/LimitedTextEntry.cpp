/*
 * Builds the entry's views into a screen's view, then keeps the text within kLimit UTF-16 units
 * and shows the count after each change. build must run first: until then textView and numLabel
 * are null, so cutToLimit returns false, length returns 0 and showCount does nothing.
 */
#include "Core/LimitedTextEntry.h"

#include "Core/HouseLook.h"
#include "Core/JYZTextView.h"
#include "Core/ScreenSize.h"
#include "Foundation/Value.h"
#include "UI/Label.h"
#include "UI/View.h"

namespace {

// The panel is the text's 130 points plus the counter's 20 points high.
constexpr double kTextHeight = 130;
constexpr double kCounterHeight = 20;
// Keeps the text and the counter off the screen's edges.
constexpr double kSideMargin = 10;
constexpr gfx::Color kCounterColor = HouseColors::secondaryText;

} // namespace

void LimitedTextEntry::build(ui::View& view, std::weak_ptr<ui::TextViewDelegate> delegate)
{
    const double width = screenWidth();
    // White under the margins too, whatever the screen's own background.
    auto panel = ui::View::create({0, 0, width, kTextHeight + kCounterHeight});
    panel->setBackgroundColor(gfx::Color::white());
    view.addSubview(panel);

    textView = JYZTextView::create({kSideMargin, 0, width - 2 * kSideMargin, kTextHeight});
    textView->setName("textView");
    textView->setBackgroundColor(gfx::Color::white());
    textView->setDelegate(std::move(delegate));
    textView->setFont(gfx::Font::system(16));
    textView->setTextColor(HouseColors::text);
    // Added after the panel, so it draws above it.
    view.addSubview(textView);

    // Sits right under the text view, at y = 130 and 20 points high.
    numLabel = ui::Label::create({kSideMargin, kTextHeight, width - 2 * kSideMargin, kCounterHeight});
    numLabel->setName("numLabel");
    numLabel->setTextAlignment(gfx::TextAlignment::Right);
    numLabel->setFont(gfx::Font::system(16));
    numLabel->setTextColor(kCounterColor);
    numLabel->setBackgroundColor(gfx::Color::white());
    view.addSubview(numLabel);

    // Just under the panel: y = 130 + 20 = 150.
    auto line = ui::View::create({0, kTextHeight + kCounterHeight, width, 1});
    line->setBackgroundColor(HouseColors::line);
    view.addSubview(line);
}

bool LimitedTextEntry::cutToLimit()
{
    if (!textView || length() <= kLimit)
        return false;
    // This goes through JYZTextView::setText, so the placeholder's visibility follows the cut
    // text. For example, 53 units become the first 50.
    textView->setText(fnd::prefixOfLength(textView->text(), kLimit));
    return true;
}

long LimitedTextEntry::length() const
{
    // UTF-16 units, so a character outside the basic plane, such as most emoji, counts 2.
    return textView ? fnd::utf16Length(textView->text()) : 0;
}

void LimitedTextEntry::showCount()
{
    // For example, 12 units show "12/50".
    if (numLabel)
        numLabel->setText(fnd::format("%ld/%ld", length(), kLimit));
}

void LimitedTextEntry::textViewDidChange()
{
    // The cut comes first, so the counter shows the length that remains.
    cutToLimit();
    showCount();
}
