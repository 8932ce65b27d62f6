#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include "Graphics/Font.h"
#include "Graphics/Image.h"
#include "UI/View.h"

// The bar at the top of a navigation controller, one per controller and shared
// by all its screens (a colour set by one screen stays after it is left). It
// covers the status bar too: 64 points from the top of the screen, the items
// in the lower 44. Shows the top screen's title (or title view), its left and
// right items, and a back button (its arrow, "<" unless the appearance gives
// a picture) with the title the screen below asks for.
namespace ui {

class BarButtonItem;
class Button;
class Label;
class NavigationItem;

// The look a bar takes when it is made, as the platform's appearance proxy
// gives it: the application sets it once at launch, and what a screen sets on
// its own bar later still wins. Back to these defaults at a process reset.
struct NavigationBarAppearance {
    std::optional<gfx::Color> barTintColor;
    gfx::Color tintColor = gfx::Color::rgb(0, 122, 255);
    gfx::Color titleTextColor = gfx::Color::black();
    bool translucent = true;
    // The back button's arrow; none: the "<" sign.
    gfx::ImagePtr backIndicatorImage;
};

class NavigationBar : public View {
public:
    static constexpr double kStatusBarHeight = 20;
    static constexpr double kBarHeight = 44;
    static constexpr double kHeight = kStatusBarHeight + kBarHeight;
    // The font of the title, for a screen that readies its title's glyphs.
    static constexpr gfx::Font kTitleFont = gfx::Font::boldSystem(17);
    // The name of the back button, for the driver.
    static constexpr const char* kBackButtonName = "back";

    static std::shared_ptr<NavigationBar> create();
    static NavigationBarAppearance& appearance();

    std::optional<gfx::Color> barTintColor() const { return m_barTintColor; }
    void setBarTintColor(std::optional<gfx::Color> color);
    const gfx::ImagePtr& backgroundImage() const { return m_backgroundImage; }
    void setBackgroundImage(gfx::ImagePtr image);
    // The colour of the bar's buttons.
    gfx::Color tintColor() const { return m_tintColor; }
    void setTintColor(gfx::Color color);
    gfx::Color titleTextColor() const { return m_titleTextColor; }
    void setTitleTextColor(gfx::Color color);
    // Screens extend under a translucent bar unless they ask not to.
    bool isTranslucent() const { return m_translucent; }
    void setTranslucent(bool translucent);

    // Shows `item`; `backTitle` present puts a back button that calls `back`.
    void showItem(NavigationItem* item, std::optional<std::string> backTitle, std::function<void()> back);
    // What a person presses to go back: the left item's view when the screen
    // on top has one (screens put their back item there), else the back
    // button; nullptr when neither is on the bar.
    View* backControl() const;

protected:
    NavigationBar();
    void draw(gfx::Canvas& canvas, const gfx::Rect& rect) override;
    void layoutSubviews() override;

private:
    std::shared_ptr<View> makeItemView(const std::shared_ptr<BarButtonItem>& item);
    void restyle();

    std::optional<gfx::Color> m_barTintColor = appearance().barTintColor;
    gfx::ImagePtr m_backgroundImage;
    gfx::Color m_tintColor = appearance().tintColor;
    gfx::Color m_titleTextColor = appearance().titleTextColor;
    bool m_translucent = appearance().translucent;
    gfx::ImagePtr m_backIndicatorImage = appearance().backIndicatorImage;

    std::shared_ptr<BarButtonItem> m_leftItem;
    std::shared_ptr<BarButtonItem> m_rightItem;
    std::shared_ptr<Button> m_backButton;
    std::shared_ptr<View> m_leftView;
    std::shared_ptr<View> m_rightView;
    std::shared_ptr<View> m_titleView;
    std::shared_ptr<Label> m_titleLabel;
};

} // namespace ui
