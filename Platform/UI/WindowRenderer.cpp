#include "UI/WindowRenderer.h"

#include "Graphics/Canvas.h"
#include "UI/Window.h"

namespace ui {

void renderWindow(Window& window, gfx::Canvas& canvas)
{
    window.layoutIfNeeded();
    // What shows where no view draws: the phone's black.
    const gfx::Rect screen {0, 0, canvas.size().width, canvas.size().height};
    if (!window.coversOpaquely(screen))
        canvas.fillRect(screen, gfx::Color::black());
    window.render(canvas);
    window.clearNeedsRender();
}

} // namespace ui
