/*
 * Draws a wrapped, multi-line editable text inset from the top and sides, and relays focus and
 * edits to a weakly held delegate. An empty text is not drawn; while focused, the caret's
 * one-space line is laid out instead so the caret still has a line to sit on.
 */
#include "UI/TextView.h"

#include "Foundation/NotificationCenter.h"
#include "Graphics/Canvas.h"

namespace ui {

namespace {

// The platform's text container inset and line padding.
constexpr double kInsetTop = 8;
constexpr double kInsetSide = 5;

} // namespace

std::shared_ptr<TextView> TextView::create(const gfx::Rect& frame)
{
    return std::shared_ptr<TextView>(new TextView(frame));
}

TextView::TextView(const gfx::Rect& frame) : TextInput(frame, gfx::Font::system(12)) {}

void TextView::setEditable(bool editable)
{
    m_editable = editable;
    // A view that stops being editable also gives up focus and the keyboard.
    if (!editable)
        resignFirstResponder();
}

bool TextView::shouldChange(TextRange range, const std::string& replacement)
{
    auto delegate = m_delegate.lock();
    return !delegate || delegate->shouldChangeTextInRange(*this, range, replacement);
}

void TextView::didChangeByUser()
{
    if (auto delegate = m_delegate.lock())
        delegate->textViewDidChange(*this);
    // The delegate hears first, then the notification is posted with this view as its object.
    fnd::NotificationCenter::defaultCenter().post(kTextViewTextDidChangeNotification, this);
}

void TextView::didBecomeFirstResponder()
{
    setNeedsDisplay();
    if (auto delegate = m_delegate.lock())
        delegate->textViewDidBeginEditing(*this);
}

void TextView::didResignFirstResponder()
{
    setNeedsDisplay();
    if (auto delegate = m_delegate.lock())
        delegate->textViewDidEndEditing(*this);
}

void TextView::setParagraphStyle(const gfx::ParagraphStyle& style)
{
    // An equal style skips the redraw.
    if (style == m_paragraphStyle)
        return;
    m_paragraphStyle = style;
    setNeedsDisplay();
}

void TextView::draw(gfx::Canvas& canvas, const gfx::Rect& rect)
{
    gfx::Rect area{rect.x() + kInsetSide, rect.y() + kInsetTop, rect.width() - 2 * kInsetSide, rect.height() - kInsetTop};
    // There is no bottom inset; an empty, unfocused view draws nothing.
    if (area.isEmpty() || (text().empty() && !isFirstResponder()))
        return;
    gfx::TextStyle style{font(), textAlignment(), gfx::LineBreak::WordWrap, 0};
    style.paragraph = m_paragraphStyle;
    const gfx::TextLayout& layout =
        text().empty() ? caret().emptyLine(style, area.size) : m_layout.layout(text(), style, area.size);
    if (!text().empty())
        canvas.drawText(layout, area.origin, textColor());
    // The caret gets the cursor's byte offset and the same origin the text is drawn at.
    if (isFirstResponder())
        caret().draw(canvas, *this, layout, cursorByteOffset(), area.origin);
}

} // namespace ui
