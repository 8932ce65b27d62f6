#pragma once

namespace gfx {
class Canvas;
struct Rect;
}

// Draws the frames of a window: its view tree (after any pending layout), the
// keyboard among it when it is up. The headless driver and the window host both
// draw through these functions, so their pictures are the same.
namespace ui {

class Window;

// The whole window, afresh; what it marked changed is then drawn.
void renderWindow(Window& window, gfx::Canvas& canvas);

// Draws into `canvas`, which holds the window's last frame, only what changed
// since (Window::changedRect(), widened to whole device pixels), and returns
// that rectangle, empty when nothing changed. The canvas then holds the
// picture renderWindow() would draw afresh. A canvas of another size than the
// window's is drawn whole.
gfx::Rect renderChanges(Window& window, gfx::Canvas& canvas);

} // namespace ui
