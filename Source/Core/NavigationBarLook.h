#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include "Core/HouseLook.h"
#include "Graphics/Color.h"
#include "Graphics/Geometry.h"

namespace ui {
class BarButtonItem;
class NavigationBar;
class NavigationController;
} // namespace ui

// The application's convention for every navigation bar, set once at launch:
// theme red with white titles and items, and the back button drawn as the
// arrow "navi返回" that the screens' own back items show, so that a bar and its
// back control look the same whatever the route to the screen (the
// refused-application screen straight from sign-in included). Screens that
// colour their own bar still do.
void applyNavigationBarLook();

// A bar item that shows only a picture ("navi返回" in place of the system back
// button, "放大镜", "kefu"), as a button of `size` with a name for the driver
// and tours; a tap runs `action`.
std::shared_ptr<ui::BarButtonItem> pictureBarItem(const std::string& picture, const std::string& name,
                                                  std::function<void()> action, gfx::Size size = {30, 30});

// The opaque bar in `barColor` with white items and title that the tabs and
// their pages show on `navigation` (nothing without one).
void paintNavigationBar(ui::NavigationController* navigation, gfx::Color barColor = HouseColors::themeRed);

// A bar colour one screen wears while it shows, over the look the bar had
// when the screen appeared: a member of the screen, worn from viewWillAppear
// and put back from viewWillDisappear, so that the screens before and after
// it keep the shared look. Putting back what was never worn does nothing.
class ScreenBarLook {
public:
    explicit ScreenBarLook(gfx::Color barColor) : m_barColor(barColor) {}

    void wear(ui::NavigationController* navigation);
    void putBack(ui::NavigationController* navigation);

private:
    struct Kept {
        std::optional<gfx::Color> barTintColor;
        gfx::Color tintColor;
        gfx::Color titleTextColor;
    };

    gfx::Color m_barColor;
    std::optional<Kept> m_kept;
};
