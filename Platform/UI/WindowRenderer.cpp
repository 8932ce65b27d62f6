#include "UI/WindowRenderer.h"

#include "Graphics/Canvas.h"
#include "UI/Window.h"

namespace ui {

void renderWindow(Window& window, gfx::Canvas& canvas)
{
    window.layoutIfNeeded();
    // What shows where no view draws: the phone's black.
    canvas.fillRect({0, 0, canvas.size().width, canvas.size().height}, gfx::Color::black());
    window.render(canvas);
    window.clearNeedsRender();
}

} // namespace ui
