#pragma once
#include <cstddef>
#include <memory>
#include "Graphics/Color.h"
#include "Graphics/Geometry.h"
#include "Graphics/TextLayout.h"

namespace fnd {
class Timer;
}
namespace gfx {
class Canvas;
}

// The insertion point of a focused text input, drawn where the next character
// goes. In the window it blinks, half a second shown and half a second
// hidden, and stays shown for a while after each edit; elsewhere (headless
// tours, tests) it is drawn steadily, so screenshots stay comparable. The
// blink redraws only its input, and only while that input has the focus.
// Each text input owns one; it is no view of its own.
namespace ui {

class View;

class TextCaret {
public:
    static constexpr double kWidth = 2;
    static constexpr gfx::Color kColor = gfx::Color::rgb(0, 122, 255);
    static constexpr double kBlinkSeconds = 0.5;

    // Off until the window host turns it on.
    static void setBlinks(bool blinks);
    static bool blinks();

    TextCaret() = default;
    ~TextCaret();
    TextCaret(const TextCaret&) = delete;
    TextCaret& operator=(const TextCaret&) = delete;

    // Draws the caret before byte `index` of `layout` (drawn with its top-left
    // corner at `origin`) while the blink shows it, and keeps `input`
    // blinking while it has the focus. Call it only while `input` is focused.
    void draw(gfx::Canvas& canvas, View& input, const gfx::TextLayout& layout, size_t index, gfx::Point origin);
    // After an edit: shown at once, for a full half second.
    void restart();
    // What the caret stands in while the input is empty: one space laid out
    // in the input's style, kept between frames.
    const gfx::TextLayout& emptyLine(const gfx::TextStyle& style, gfx::Size box);

private:
    void blink();
    void stop();

    std::shared_ptr<fnd::Timer> m_timer;
    std::weak_ptr<View> m_input;
    bool m_shown = true;
    gfx::TextLayoutCache m_emptyLine;
};

} // namespace ui
