#pragma once
#include "Graphics/Geometry.h"
#include "Host/PointerInput.h"

namespace host {
class Driver;
}

// A finger on the key window through the window host's own pointer path
// (host::PointerInput), so that a long press, a tap and a scroll meet as they
// do at the window: moves come every 1/60 s of the driver's clock.
class FingerDrag {
public:
    explicit FingerDrag(host::Driver& driver) : m_driver(driver) {}

    // Down at `from`, moved steadily by `movement` over `seconds`, rested and
    // lifted, so nothing glides on.
    void drag(gfx::Point from, gfx::Point movement, double seconds);
    // The parts, for a test that looks in between.
    void press(gfx::Point at);
    void moveTo(gfx::Point to, double seconds);
    void release();

private:
    host::Driver& m_driver;
    host::PointerInput m_pointer;
    gfx::Point m_at;
    double m_now = 100;
};
