/*
 * Shows one TabBarButton per tab item in equal-width columns and paints the bar's background with
 * a hairline along its top. showItems rebuilds every button, restyle pushes the tint and the
 * selection into them, and layoutSubviews gives them frames. A tap on a button calls the
 * controller's select callback with that button's index.
 */
#include "UI/TabBar.h"

#include "Graphics/Canvas.h"
#include "UI/Screen.h"
#include "UI/TabBarButton.h"

namespace ui {

namespace {

constexpr gfx::Color kDefaultBarColor = gfx::Color::rgb(247, 247, 247);
constexpr gfx::Color kHairlineColor = gfx::Color::rgb(0, 0, 0, 0.3);
constexpr gfx::Color kUnselectedTitleColor = gfx::Color::rgb(146, 146, 146);

} // namespace

std::shared_ptr<TabBar> TabBar::create()
{
    return std::shared_ptr<TabBar>(new TabBar());
}

// Starts pinned to the bottom of the main screen at full width and 49 points tall; the controller
// sets the frame again on each layout.
TabBar::TabBar() : View({0, Screen::main().bounds().height() - kHeight, Screen::main().bounds().width(), kHeight}) {}

void TabBar::setTintColor(gfx::Color color)
{
    m_tintColor = color;
    restyle();
}

void TabBar::setBarTintColor(std::optional<gfx::Color> color)
{
    m_barTintColor = color;
    setNeedsDisplay();
}

void TabBar::setTranslucent(bool translucent)
{
    m_translucent = translucent;
    setNeedsDisplay();
}

void TabBar::showItems(std::vector<TabBarItem*> items, long selected, std::function<void(long)> select)
{
    // Every call discards all buttons and builds new ones, rather than updating them in place.
    for (const auto& button : m_buttons)
        button->removeFromSuperview();
    m_buttons.clear();
    m_items = std::move(items);
    m_selectedIndex = selected;
    for (size_t index = 0; index < m_items.size(); ++index) {
        // The index is captured by value, so tab i's button always reports i; an empty select
        // makes taps do nothing.
        auto button = TabBarButton::create(*m_items[index], [select, index] {
            if (select)
                select(static_cast<long>(index));
        });
        addSubview(button);
        m_buttons.push_back(std::move(button));
    }
    // Styling runs once all buttons exist, then layout is forced at once so they have frames
    // before the next draw.
    restyle();
    setNeedsLayout();
    layoutIfNeeded();
}

void TabBar::restyle()
{
    for (size_t index = 0; index < m_buttons.size(); ++index) {
        m_buttons[index]->setColors(m_tintColor, kUnselectedTitleColor);
        m_buttons[index]->setSelected(static_cast<long>(index) == m_selectedIndex);
    }
}

void TabBar::layoutSubviews()
{
    // Returning here also keeps the division below from running with zero buttons.
    if (m_buttons.empty())
        return;
    // Equal shares of the width: a 375-point bar with 4 buttons gives each 93.75 points, at x 0,
    // 93.75, 187.5 and 281.25.
    double width = bounds().width() / static_cast<double>(m_buttons.size());
    for (size_t index = 0; index < m_buttons.size(); ++index)
        m_buttons[index]->setFrame({width * static_cast<double>(index), 0, width, bounds().height()});
}

void TabBar::draw(gfx::Canvas& canvas, const gfx::Rect& rect)
{
    // Without a bar tint the default light grey fills, and a half-point line tops the bar.
    canvas.fillRect(rect, m_barTintColor.value_or(kDefaultBarColor));
    canvas.fillRect({rect.x(), rect.y(), rect.width(), 0.5}, kHairlineColor);
}

} // namespace ui
