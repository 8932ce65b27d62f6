#pragma once
#include <memory>
#include "Graphics/Geometry.h"

namespace ui {
class ScrollView;
class View;
class Window;
} // namespace ui

// Turns a desktop pointer into the phone's touches on the key window: a press
// and release without much movement is a tap; a press that moves more than a
// few points over a scroll view becomes a drag of that scroll view (the touch
// is cancelled, the content follows the pointer, and it glides on with the
// pointer's speed when released), unless a long press took the touch first;
// elsewhere, a picker wheel in a scroll view included, the touch moves. The wheel drags
// the scroll view under the pointer. Points are window points, times seconds.
namespace host {

class PointerInput {
public:
    void press(gfx::Point point, double seconds);
    void move(gfx::Point point, double seconds);
    void release(gfx::Point point, double seconds);
    // `fingerMovement`: how far a finger would move the content (down is positive).
    void wheel(gfx::Point at, gfx::Point fingerMovement);

private:
    bool startDragging(gfx::Point point);

    // The window the press went to, kept while the button is down.
    std::shared_ptr<ui::Window> m_window;
    std::weak_ptr<ui::View> m_scrollView;
    bool m_dragging = false;
    gfx::Point m_start;
    gfx::Point m_last;
    double m_lastSeconds = 0;
    // The pointer's recent speed in points per second, smoothed.
    gfx::Point m_velocity;
};

} // namespace host
