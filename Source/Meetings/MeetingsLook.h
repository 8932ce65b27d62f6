#pragma once
#include <functional>
#include <memory>
#include "Graphics/Color.h"
#include "Graphics/Geometry.h"

class CustomButton;
namespace ui {
class BarButtonItem;
class ViewController;
} // namespace ui

// The look the meeting screens share.
namespace meetingsLook {

inline constexpr gfx::Color kTextDark = gfx::Color::rgb(51, 51, 51);
inline constexpr gfx::Color kTextMiddle = gfx::Color::rgb(102, 102, 102);
inline constexpr gfx::Color kTextGrey = gfx::Color::rgb(153, 153, 153);
inline constexpr gfx::Color kLineGrey = gfx::Color::rgb(199, 199, 199);
inline constexpr gfx::Color kListGrey = gfx::Color::rgb(239, 239, 239);
inline constexpr gfx::Color kChosenOrange = gfx::Color::rgb(255, 160, 48);

// The customer-service button: the picture "kefu", named "kefu".
std::shared_ptr<ui::BarButtonItem> kefuItem(std::function<void()> action);
// Screens pushed from `screen` show their back button as the arrow alone.
void clearBackTitle(ui::ViewController& screen);

// A button of a meetings tab's switch bar: `title` at size 16 by the
// screen-width rule, theme red when chosen, grey otherwise.
std::shared_ptr<CustomButton> switchButton(const gfx::Rect& frame, const char* title, bool chosen);
void showChosen(CustomButton& button, bool chosen);

} // namespace meetingsLook
