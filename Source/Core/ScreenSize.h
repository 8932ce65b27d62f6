#pragma once
#include "Core/HouseLook.h"
#include "Graphics/Geometry.h"
#include "UI/Screen.h"

// The main screen's size in points, which the screens lay their views out by.
inline gfx::Rect screenBounds()
{
    return ui::Screen::main().bounds();
}

inline double screenWidth()
{
    return screenBounds().width();
}

inline double screenHeight()
{
    return screenBounds().height();
}

// The screen below the navigation bar, in the coordinates of a view that
// starts under it: where a screen with a bar lays out its content.
inline gfx::Rect boundsBelowBar()
{
    return {0, 0, screenWidth(), screenHeight() - HouseMeasures::navigationBarBottom};
}
