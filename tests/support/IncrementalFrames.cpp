/*
 * Checks incremental drawing against a full redraw of the same window state. check() lays the
 * window out, records its changed rectangle, renders the whole window fresh, then marks that
 * rectangle changed again, so renderChanges() into the kept canvas sees the same changes. The
 * pixels are compared row by row. Only a row that differs is scanned pixel by pixel, to name the
 * first bad pixel.
 */
#include "support/IncrementalFrames.h"

#include <cstdint>
#include <cstring>
#include "Foundation/Value.h"
#include "Graphics/Canvas.h"
#include "UI/Screen.h"
#include "UI/Window.h"
#include "UI/WindowRenderer.h"

namespace {

std::string describe(const gfx::Rect& rect)
{
    return fnd::format("(%g, %g, %g x %g)", rect.x(), rect.y(), rect.width(), rect.height());
}

uint32_t pixelAt(const gfx::Canvas::Pixels& pixels, int x, int y)
{
    uint32_t pixel = 0;
    // Four bytes per pixel, and rows are addressed by stride, which may exceed width times 4:
    // pixel (3, 2) with a stride of 64 lies at 2*64 + 12 = 140.
    const size_t offset = static_cast<size_t>(y) * static_cast<size_t>(pixels.stride) + static_cast<size_t>(x) * 4;
    std::memcpy(&pixel, pixels.data + offset, sizeof pixel);
    return pixel;
}

} // namespace

IncrementalFrames::IncrementalFrames() = default;
IncrementalFrames::~IncrementalFrames() = default;

std::string IncrementalFrames::check(ui::Window& window)
{
    const double scale = ui::Screen::main().scale();
    gfx::Canvas whole(window.bounds().size, scale);
    window.layoutIfNeeded();
    const gfx::Rect marked = window.changedRect();
    ui::renderWindow(window, whole);
    window.markChanged(marked);
    // Kept across checks, so each check tests the changes drawn since the previous one.
    if (!m_kept)
        m_kept = std::make_unique<gfx::Canvas>(window.bounds().size, scale);
    const gfx::Rect redrawn = ui::renderChanges(window, *m_kept);

    const gfx::Canvas::Pixels expected = whole.pixels();
    const gfx::Canvas::Pixels kept = m_kept->pixels();
    if (expected.width != kept.width || expected.height != kept.height)
        return "the kept canvas has another size than the window";
    // Only width times 4 bytes per row are compared, so any padding past the width within a stride
    // is ignored.
    const size_t rowBytes = static_cast<size_t>(expected.width) * 4;
    for (int y = 0; y < expected.height; ++y) {
        const size_t row = static_cast<size_t>(y);
        if (std::memcmp(expected.data + row * static_cast<size_t>(expected.stride),
                        kept.data + row * static_cast<size_t>(kept.stride), rowBytes) == 0)
            continue;
        for (int x = 0; x < expected.width; ++x) {
            const uint32_t want = pixelAt(expected, x, y);
            const uint32_t got = pixelAt(kept, x, y);
            if (want != got)
                return fnd::format("device pixel (%d, %d) is %08x, a whole frame has %08x there; redrawn %s", x, y,
                                   got, want, describe(redrawn).c_str());
        }
    }
    return "";
}
