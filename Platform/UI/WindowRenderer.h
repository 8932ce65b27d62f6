#pragma once

namespace gfx {
class Canvas;
}

// Draws one frame of a window: its view tree (after any pending layout), the
// keyboard among it when it is up. The headless driver and the window host both
// draw through this one function, so their pictures are the same.
namespace ui {

class Window;

void renderWindow(Window& window, gfx::Canvas& canvas);

} // namespace ui
