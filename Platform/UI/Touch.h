#pragma once
#include "Graphics/Geometry.h"

// One finger on the glass, in window coordinates. The window delivers it to the
// view under the finger and to the gesture recognisers of that view's ancestors.
namespace ui {

class View;

struct Touch {
    gfx::Point windowLocation;

    // The touch's location in `view`'s own coordinates.
    gfx::Point locationIn(const View& view) const;
};

} // namespace ui
