#pragma once

namespace ui {
class ViewController;
}

// The bars around the profile's screens. A personal centre shows no
// navigation bar and its tab bar; the screens it opens show a navigation bar
// and hide the tab bar, and put both back as they leave (Core/BackNavigation.h).

// Hides or shows the tab bar of the tab the screen lives in (nothing outside a tab bar).
void setTabBarHidden(ui::ViewController& screen, bool hidden);
