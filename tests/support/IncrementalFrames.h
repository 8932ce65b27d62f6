#pragma once
#include <memory>
#include <string>

namespace gfx {
class Canvas;
}
namespace ui {
class Window;
}

// The window host's way of drawing, held against a whole frame: one canvas
// kept between frames, into which only what the window marked changed is
// drawn (ui::renderChanges). After each step of a test, check() draws the
// window afresh (ui::renderWindow, keeping the window's marks for the kept
// canvas), then the changes into the kept canvas, and compares the pixels.
//
//   IncrementalFrames frames;
//   ASSERT_TRUE(driver().tap("登录"));
//   EXPECT_EQ(frames.check(*driver().window()), "") << "after the tap";
class IncrementalFrames {
public:
    IncrementalFrames();
    ~IncrementalFrames();

    // "" when the kept canvas shows what a whole frame shows; otherwise the
    // first pixel that differs, both values and the rectangle redrawn.
    std::string check(ui::Window& window);

private:
    std::unique_ptr<gfx::Canvas> m_kept;
};
