#pragma once
#include <functional>

namespace ui {
class ViewController;
}

// The bars around the profile's screens. A personal centre shows no
// navigation bar and its tab bar; the screens it opens show a navigation bar
// and hide the tab bar, and put both back as they leave.

// Hides or shows the tab bar of the tab the screen lives in (nothing outside a tab bar).
void setTabBarHidden(ui::ViewController& screen, bool hidden);

// Leaves for a personal centre: the navigation bar hides, the screen pops
// and the tab bar shows again. Nothing when the screen is no longer on top
// of a navigation stack (a reply arriving after the user went back).
void leaveForPersonalCentre(ui::ViewController& screen, bool animated);

// Leaves for a screen that shows its navigation bar (the home list): the bar
// shows and the screen pops, animated; the tab bar is left as it is.
void leaveShowingNavigationBar(ui::ViewController& screen);

// The profile screens' own back item: the picture "navi返回" as the left item
// (a button named "naviBack") in place of the standard back button; a tap
// calls `back`, which must hold its screen weakly (the item belongs to the screen).
void setNaviBackItem(ui::ViewController& screen, std::function<void()> back);
