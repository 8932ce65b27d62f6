#pragma once
#include <functional>
#include <memory>
#include "UI/View.h"

// One entry of the tab bar: the item's picture (its selected picture when
// selected, drawn in its own colours), its title in the tint colour when
// selected, and its badge. A tap calls the bar back.
namespace ui {

class TabBarItem;

class TabBarButton : public View {
public:
    // `item` is owned by its screen and outlives the button (the tab bar
    // rebuilds its buttons whenever its screens change).
    static std::shared_ptr<TabBarButton> create(TabBarItem& item, std::function<void()> tapped);

    void setSelected(bool selected);
    void setColors(gfx::Color selected, gfx::Color normal);

    std::string visibleText() const override;
    void touchesEnded(const Touch& touch) override;

protected:
    TabBarButton(TabBarItem& item, std::function<void()> tapped);
    void draw(gfx::Canvas& canvas, const gfx::Rect& rect) override;

private:
    TabBarItem& m_item;
    std::function<void()> m_tapped;
    bool m_selected = false;
    gfx::Color m_selectedColor;
    gfx::Color m_normalColor;
};

} // namespace ui
