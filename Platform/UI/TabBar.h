#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>
#include "UI/View.h"

// The bar at the bottom of a tab-bar controller: one button per screen, the
// selected one's title in the tint colour. Pictures are never tinted. Its
// hidden flag is the screens' to set; the controller also moves it out of
// sight while a pushed screen asks for that.
namespace ui {

class TabBarButton;
class TabBarItem;

class TabBar : public View {
public:
    static constexpr double kHeight = 49;

    static std::shared_ptr<TabBar> create();

    gfx::Color tintColor() const { return m_tintColor; }
    void setTintColor(gfx::Color color);
    std::optional<gfx::Color> barTintColor() const { return m_barTintColor; }
    void setBarTintColor(std::optional<gfx::Color> color);
    // Screens extend under a translucent bar unless they ask not to.
    bool isTranslucent() const { return m_translucent; }
    void setTranslucent(bool translucent);

    // The items of the controller's screens, in order (owned by the screens).
    const std::vector<TabBarItem*>& items() const { return m_items; }
    long selectedIndex() const { return m_selectedIndex; }

    // The controller's side: shows `items` with `selected` highlighted; a tap
    // on item i calls `select(i)`.
    void showItems(std::vector<TabBarItem*> items, long selected, std::function<void(long)> select);

protected:
    TabBar();
    void draw(gfx::Canvas& canvas, const gfx::Rect& rect) override;
    void layoutSubviews() override;

private:
    void restyle();

    gfx::Color m_tintColor = gfx::Color::rgb(0, 122, 255);
    std::optional<gfx::Color> m_barTintColor;
    bool m_translucent = true;
    std::vector<TabBarItem*> m_items;
    std::vector<std::shared_ptr<TabBarButton>> m_buttons;
    long m_selectedIndex = 0;
};

} // namespace ui
