#pragma once
#include <functional>
#include <memory>
#include "Core/HouseLook.h"
#include "Graphics/Geometry.h"

class CustomButton;
namespace ui {
class BarButtonItem;
class ViewController;
} // namespace ui

// The look the meeting screens share.
namespace meetingsLook {

inline constexpr const char* kKefuPicture = "kefu";

// What a switched meetings tab keeps of the screen's height for the bars around
// its list: the navigation bar with the status bar, the switch bar, the tab
// bar, and two points to spare.
inline constexpr double kAroundSwitchedList =
    HouseMeasures::navigationBarBottom + HouseMeasures::switchBarHeight + HouseMeasures::tabBarHeight + 2;

// The customer-service button: the picture kKefuPicture, named "kefu".
std::shared_ptr<ui::BarButtonItem> kefuItem(std::function<void()> action);
// Screens pushed from `screen` show their back button as the arrow alone.
void clearBackTitle(ui::ViewController& screen);

// Both meetings tabs' title, on the bar and the tab.
inline constexpr const char* kTabTitle = "会议";
// The size of a switch button's title.
inline constexpr double kSwitchTitleSize = 16;

// A button of a meetings tab's switch bar: `title` at size kSwitchTitleSize by
// the screen-width rule, theme red when chosen, grey otherwise.
std::shared_ptr<CustomButton> switchButton(const gfx::Rect& frame, const char* title, bool chosen);
void showChosen(CustomButton& button, bool chosen);

} // namespace meetingsLook
