#pragma once
#include <functional>

namespace ui {
class ViewController;
}

// Going back from a screen: the one back item that screens show in place of
// the standard back button, and the ways back to a screen that shows its bars
// differently.

// The name the back item's button carries, for the driver and tours.
inline constexpr const char* kNaviBackName = "naviBack";

// The picture "navi返回" as the screen's left item (a button named
// kNaviBackName) in place of the standard back button, which hides; a tap
// calls `back`, which must hold its screen weakly (the item belongs to the screen).
void setNaviBackItem(ui::ViewController& screen, std::function<void()> back);

// Back to a personal centre, which shows no navigation bar but its tab bar:
// the navigation bar hides, the screen pops and the tab bar shows again.
// Nothing when the screen is no longer on top of a navigation stack (a reply
// arriving after the user went back).
void leaveForPersonalCentre(ui::ViewController& screen, bool animated);

// Back to a screen that shows its navigation bar (the home list): the bar
// shows and the screen pops, animated; the tab bar is left as it is. Nothing
// when the screen is no longer on top.
void leaveShowingNavigationBar(ui::ViewController& screen);
