#pragma once
#include "Graphics/Color.h"
#include "UI/InterfaceFile.h"

namespace ui {
class NavigationController;
}

// The page grey of the sign-in flow's screens (sign-in, registration, the
// verification form and the two application screens), theirs alone.
inline constexpr gfx::Color kPageGrey = gfx::Color::rgb(238, 238, 238);

// Registration and the pending-application screen colour the sign-in flow's
// bar and switch its back-swipe off; both stay so for the screens pushed after.
void styleSignInFlowBar(ui::NavigationController* navigation);

// The colours the sign-in flow's interface files name: the house colours they
// wear and the page grey.
const ui::InterfaceFile::ColorNames& signInFlowColors();
