#pragma once
#include <functional>

namespace ui {
class NavigationController;
}

// Opens the investor's preference form ("投资偏好", the profile's
// setFavoriteVC) on `navigation`, without animation: `num` says where it was
// opened from (1 the home list) and `block` runs after a successful save. The
// one place in Projects that names the form.
void openPreferenceForm(ui::NavigationController& navigation, long num, std::function<void()> block);
