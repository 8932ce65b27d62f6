#pragma once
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
