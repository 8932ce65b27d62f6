#include "UI/TextCaret.h"

#include <algorithm>

#include "Foundation/ProcessReset.h"
#include "Foundation/Timer.h"
#include "Graphics/Canvas.h"
#include "UI/View.h"

namespace ui {

namespace {

bool& blinkSwitch()
{
    static bool blinks = false;
    [[maybe_unused]] static const bool registered = fnd::ProcessReset::add("caret blink", [] { blinks = false; });
    return blinks;
}

} // namespace

void TextCaret::setBlinks(bool blinks)
{
    blinkSwitch() = blinks;
}

bool TextCaret::blinks()
{
    return blinkSwitch();
}

TextCaret::~TextCaret()
{
    stop();
}

void TextCaret::draw(gfx::Canvas& canvas, View& input, const gfx::TextLayout& layout, size_t index, gfx::Point origin)
{
    if (blinks() && !m_timer) {
        m_input = input.weak_from_this();
        // The caret lives no longer than its input, so the timer may call back into it.
        m_timer = fnd::Timer::schedule(kBlinkSeconds, true, [this](fnd::Timer&) { blink(); },
                                       fnd::RunLoop::Mode::Common);
    }
    if (!m_shown)
        return;
    gfx::Rect line = layout.caretRect(index);
    // Kept inside the input: a redraw of the input alone must also clear it.
    const gfx::Rect bounds = input.bounds();
    const double x = std::clamp(origin.x + line.x() - kWidth / 2, bounds.x(),
                                std::max(bounds.x(), bounds.x() + bounds.size.width - kWidth));
    canvas.fillRect({x, origin.y + line.y(), kWidth, line.height()}, kColor);
}

void TextCaret::restart()
{
    m_shown = true;
    // The next drawing starts a fresh blink.
    stop();
}

const gfx::TextLayout& TextCaret::emptyLine(const gfx::TextStyle& style, gfx::Size box)
{
    return m_emptyLine.layout(" ", style, box);
}

void TextCaret::blink()
{
    std::shared_ptr<View> input = m_input.lock();
    if (!input || !input->isFirstResponder()) {
        // The focus has gone: no caret to blink until the next focused drawing.
        m_shown = true;
        stop();
        return;
    }
    m_shown = !m_shown;
    input->setNeedsDisplay();
}

void TextCaret::stop()
{
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
}

} // namespace ui
