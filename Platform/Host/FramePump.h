#pragma once
#include <functional>
#include <memory>
#include "Foundation/RunLoop.h"

namespace gfx {
class Canvas;
}

// Draws the key window when it needs drawing, at the start of every turn of
// the main run loop (nested turns included), and hands each frame to its
// presenter, which keeps it. So the window keeps drawing while the application
// waits on the loop itself, as a synchronous log-in does. Main thread only.
namespace host {

class FramePump {
public:
    using Present = std::function<void(std::unique_ptr<gfx::Canvas> frame)>;

    explicit FramePump(Present present);
    ~FramePump();
    FramePump(const FramePump&) = delete;
    FramePump& operator=(const FramePump&) = delete;

    // Draws now when there is a key window that needs it; true when a frame
    // was presented. A call from inside the presenter draws nothing.
    bool drawIfNeeded();

private:
    Present m_present;
    fnd::RunLoop::ObserverId m_observer = 0;
    bool m_drawing = false;
};

} // namespace host
