#pragma once
#include <functional>
#include <memory>
#include "Foundation/RunLoop.h"

namespace gfx {
class Canvas;
class Image;
struct Rect;
struct Size;
}
namespace ui {
class View;
}

// Draws the key window when something in it changed, at the start of every
// turn of the main run loop (nested turns included), and hands each frame to
// its presenter. So the window keeps drawing while the application waits on
// the loop itself, as a synchronous log-in does. The pump keeps one canvas
// between frames and redraws into it only what the window marked changed
// (ui::renderChanges); a new key window, or one of a new size, is drawn
// whole. Main thread only.
namespace host {

class FramePump {
public:
    // The whole picture (the pump's own canvas, valid until its next frame)
    // and the part of it that this frame redrew, in points.
    using Present = std::function<void(const gfx::Canvas& frame, const gfx::Rect& changed)>;

    explicit FramePump(Present present);
    ~FramePump();
    FramePump(const FramePump&) = delete;
    FramePump& operator=(const FramePump&) = delete;

    // Draws now when there is a key window with changes; true when a frame
    // was presented. A call from inside the presenter draws nothing.
    bool drawIfNeeded();
    // Presents a frame of `size` points on white, with `picture` (if any)
    // filling it, as the frame until the key window draws; that window's
    // first frame after it is drawn whole.
    void showPicture(const gfx::Image* picture, gfx::Size size);
    // The last frame drawn, or nullptr before the first.
    const gfx::Canvas* frame() const { return m_frame.get(); }

private:
    Present m_present;
    fnd::RunLoop::ObserverId m_observer = 0;
    bool m_drawing = false;
    std::unique_ptr<gfx::Canvas> m_frame;
    // The window m_frame shows; another one is drawn whole.
    std::weak_ptr<ui::View> m_window;
};

} // namespace host
