#include "UI/WindowRenderer.h"

#include <cmath>
#include "Graphics/Canvas.h"
#include "UI/Window.h"

namespace ui {

namespace {

void drawWindow(Window& window, gfx::Canvas& canvas)
{
    // What shows where no view draws: the phone's black.
    const gfx::Rect screen {0, 0, canvas.size().width, canvas.size().height};
    if (!window.coversOpaquely(screen))
        canvas.fillRect(screen, gfx::Color::black());
    window.render(canvas);
}

// The rectangle grown to the device pixels it touches, so that clipping to it
// cuts no pixel in part and what is drawn inside matches a whole frame.
gfx::Rect wholePixels(const gfx::Rect& rect, double scale)
{
    const double left = std::floor(rect.minX() * scale) / scale;
    const double top = std::floor(rect.minY() * scale) / scale;
    const double right = std::ceil(rect.maxX() * scale) / scale;
    const double bottom = std::ceil(rect.maxY() * scale) / scale;
    return {left, top, right - left, bottom - top};
}

} // namespace

void renderWindow(Window& window, gfx::Canvas& canvas)
{
    window.layoutIfNeeded();
    // Cleared first: what drawing itself marks is drawn in the next frame.
    window.clearNeedsRender();
    drawWindow(window, canvas);
}

gfx::Rect renderChanges(Window& window, gfx::Canvas& canvas)
{
    window.layoutIfNeeded();
    const gfx::Rect screen {0, 0, canvas.size().width, canvas.size().height};
    if (canvas.size() != window.bounds().size)
        window.setNeedsRender();
    const gfx::Rect changed = wholePixels(window.changedRect(), canvas.scale()).intersection(screen);
    window.clearNeedsRender();
    if (changed.isEmpty())
        return {};
    canvas.save();
    canvas.clipToRect(changed);
    canvas.clearRect(changed);
    drawWindow(window, canvas);
    canvas.restore();
    return changed;
}

} // namespace ui
