#pragma once
#include "Graphics/Geometry.h"

// The phone's main screen: its size in points (375 x 667 unless a test or the
// window host says otherwise) and its pixel scale. Screens read it at each call.
namespace ui {

class Screen {
public:
    static Screen& main();

    gfx::Rect bounds() const { return {0, 0, m_size.width, m_size.height}; }
    double scale() const { return 2; }
    // Tests try other widths (320, 414, 768) for the width-dependent font rules.
    void setSize(gfx::Size size) { m_size = size; }

private:
    gfx::Size m_size{375, 667};
};

} // namespace ui
