#pragma once
#include "Graphics/Color.h"

namespace ui {
class NavigationController;
}

// The look shared by the sign-in flow's screens (sign-in, registration, the
// verification form and the two application screens).
inline constexpr gfx::Color kPageGrey = gfx::Color::rgb(238, 238, 238);
inline constexpr gfx::Color kLineGrey = gfx::Color::rgb(199, 199, 199);
inline constexpr gfx::Color kTextDark = gfx::Color::rgb(51, 51, 51);
inline constexpr gfx::Color kHintGrey = gfx::Color::rgb(102, 102, 102);
// The border of the text field being edited.
inline constexpr gfx::Color kEditingOrange = gfx::Color::rgb(255, 160, 48);
inline constexpr gfx::Color kFlowBarRed = gfx::Color::rgb(229, 63, 65);

// Registration and the pending-application screen colour the sign-in flow's
// bar and switch its back-swipe off; both stay so for the screens pushed after.
void styleSignInFlowBar(ui::NavigationController* navigation);
