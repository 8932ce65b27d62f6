/*
 * Implements a read-only text view. Each setter stores into the label's text, colour or text style
 * and marks the view for redraw. draw() lays the stored text out through a layout cache sized to
 * the drawn rectangle and centres it vertically. sizeThatFits() measures with that same style
 * through gfx::measure.
 */
#include "UI/Label.h"

#include <string_view>
#include "Graphics/Canvas.h"

namespace ui {

namespace {

// sizeToFit on a label measures against a generous box, as the platform does.
constexpr double kUnboundedExtent = 1e6;

} // namespace

std::shared_ptr<Label> Label::create(const gfx::Rect& frame)
{
    return std::shared_ptr<Label>(new Label(frame));
}

Label::Label(const gfx::Rect& frame) : View(frame)
{
    setUserInteractionEnabled(false);
}

void Label::setText(const std::string& text)
{
    // Only the part a layout reads is kept, so comparing and storing cost no more than a
    // screenful. The early return skips a redraw only when the kept text is unchanged and there
    // are no colour spans to drop.
    const std::string_view kept = gfx::TextLayout::keptPart(text);
    if (m_text == kept && m_style.colorSpans.empty())
        return;
    m_text.assign(kept);
    m_style.colorSpans.clear();
    setNeedsDisplay();
}

void Label::setColorSpans(std::vector<gfx::ColorSpan> spans)
{
    m_style.colorSpans = std::move(spans);
    setNeedsDisplay();
}

void Label::setTextColor(gfx::Color color)
{
    m_textColor = color;
    setNeedsDisplay();
}

void Label::setFont(gfx::Font font)
{
    m_style.font = font;
    setNeedsDisplay();
}

void Label::setTextAlignment(gfx::TextAlignment alignment)
{
    m_style.alignment = alignment;
    setNeedsDisplay();
}

void Label::setNumberOfLines(long lines)
{
    // A negative count becomes 0, which means as many lines as the frame holds.
    m_style.numberOfLines = lines < 0 ? 0 : lines;
    setNeedsDisplay();
}

void Label::setLineBreakMode(gfx::LineBreak mode)
{
    m_style.lineBreak = mode;
    setNeedsDisplay();
}

// Example: a one-line label always measures against 2048 wide. A two-line label asked for {300, 0}
// wraps at 300. Asked with width 0 or less, it measures against 1e6.
gfx::Size Label::sizeThatFits(gfx::Size size) const
{
    // A multi-line label wraps at its current width; a one-line label grows,
    // but no further than any screen could show.
    double width = m_style.numberOfLines == 1 ? kWidestLine : size.width <= 0 ? kUnboundedExtent : size.width;
    return gfx::measure(m_text, m_style, width, kUnboundedExtent).size;
}

void Label::draw(gfx::Canvas& canvas, const gfx::Rect& rect)
{
    if (m_text.empty() || rect.isEmpty())
        return;
    const gfx::TextLayout& layout = m_layout.layout(m_text, m_style, rect.size);
    // Example: a layout 20 points high in a 44-point rect at y 0 starts at top 12.
    double top = rect.y() + (rect.height() - layout.metrics().size.height) / 2;
    canvas.drawText(layout, {rect.x(), top}, m_textColor);
}

} // namespace ui
