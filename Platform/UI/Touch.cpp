/*
 * Subtracts the view's window origin, via View::convertFromWindow.
 */
#include "UI/Touch.h"

#include "UI/View.h"

namespace ui {

gfx::Point Touch::locationIn(const View& view) const
{
    return view.convertFromWindow(windowLocation);
}

} // namespace ui
