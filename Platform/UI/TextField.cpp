/*
 * Draws and drives a one-line text input on top of TextInput: it picks what to show (text, secure
 * bullets or placeholder), lays it out once through m_layout, centres it vertically and draws the
 * caret while focused. The clear button is drawn and hit-tested from the same clearButtonRect(),
 * so the two agree. Delegate calls first take a strong reference, since a delegate may remove the
 * field mid-call.
 */
#include "UI/TextField.h"

#include <algorithm>
#include "Foundation/Value.h"
#include "Graphics/Canvas.h"

namespace ui {

namespace {

constexpr gfx::Color kClearButtonColor = gfx::Color::rgb(142, 142, 147);
constexpr double kClearButtonSize = 19;
constexpr double kClearButtonMargin = 6;
// What a secure field shows for each character.
const std::string kSecureBullet = "\u2022";

} // namespace

// The constructor is protected, so the shared_ptr is built from new; shared ownership is needed
// for shared_from_this() in clear() and pressReturn().
std::shared_ptr<TextField> TextField::create(const gfx::Rect& frame)
{
    return std::shared_ptr<TextField>(new TextField(frame));
}

TextField::TextField(const gfx::Rect& frame) : TextInput(frame, gfx::Font::system(17)) {}

void TextField::setPlaceholder(const std::string& placeholder)
{
    m_placeholder = placeholder;
    setNeedsDisplay();
}

void TextField::setClearButtonMode(ClearButtonMode mode)
{
    m_clearButtonMode = mode;
    setNeedsDisplay();
}

void TextField::setHorizontalPadding(double padding)
{
    m_horizontalPadding = std::max(0.0, padding);
    setNeedsDisplay();
}

void TextField::setSecureTextEntry(bool secure)
{
    m_secure = secure;
    setNeedsDisplay();
}

bool TextField::isClearButtonVisible() const
{
    switch (m_clearButtonMode) {
    case ClearButtonMode::Never:
        return false;
    case ClearButtonMode::WhileEditing:
        // Editing means being first responder; every visible mode also needs non-empty text.
        return isEditing() && !text().empty();
    case ClearButtonMode::UnlessEditing:
        return !isEditing() && !text().empty();
    case ClearButtonMode::Always:
        return !text().empty();
    }
    return false;
}

bool TextField::clear()
{
    if (!isClearButtonVisible())
        return false;
    // Kept alive through the delegate call, which may remove or release the field.
    std::shared_ptr<View> protect = shared_from_this();
    if (auto delegate = m_delegate.lock(); delegate && !delegate->textFieldShouldClear(*this))
        return false;
    // setText() bypasses shouldChange, so no per-change delegate check runs here.
    setText("");
    return true;
}

bool TextField::pressReturn()
{
    if (!isFirstResponder())
        return false;
    std::shared_ptr<View> protect = shared_from_this();
    auto delegate = m_delegate.lock();
    // Without a delegate the return key counts as handled.
    return delegate ? delegate->textFieldShouldReturn(*this) : true;
}

bool TextField::shouldChange(TextRange range, const std::string& replacement)
{
    auto delegate = m_delegate.lock();
    return !delegate || delegate->shouldChangeCharactersInRange(*this, range, replacement);
}

void TextField::didBecomeFirstResponder()
{
    // Redrawn because the caret and the editing-dependent clear button modes change with focus.
    setNeedsDisplay();
    if (auto delegate = m_delegate.lock())
        delegate->textFieldDidBeginEditing(*this);
}

void TextField::didResignFirstResponder()
{
    setNeedsDisplay();
    if (auto delegate = m_delegate.lock())
        delegate->textFieldDidEndEditing(*this);
}

std::string TextField::displayedText() const
{
    if (!m_secure)
        return text();
    std::string bullets;
    // One bullet per UTF-16 unit, so bullet positions line up with TextRange locations; drawCaret
    // relies on this.
    for (long i = fnd::utf16Length(text()); i > 0; --i)
        bullets += kSecureBullet;
    return bullets;
}

std::string TextField::visibleText() const
{
    return text().empty() ? m_placeholder : displayedText();
}

gfx::Rect TextField::clearButtonRect() const
{
    gfx::Rect area = bounds();
    // Right-aligned with a margin and centred vertically: bounds 200 by 44 give a 19-square button
    // at x 175, y 12.5.
    return {area.maxX() - kClearButtonSize - kClearButtonMargin, area.midY() - kClearButtonSize / 2, kClearButtonSize,
            kClearButtonSize};
}

void TextField::touchesEnded(const Touch& touch)
{
    // A tap on the visible button clears without focusing; any other tap goes to TextInput, which
    // focuses.
    if (isClearButtonVisible() && clearButtonRect().contains(touch.locationIn(*this))) {
        clear();
        return;
    }
    TextInput::touchesEnded(touch);
}

void TextField::draw(gfx::Canvas& canvas, const gfx::Rect& rect)
{
    // Padding is capped at half the width so the inset never turns the area negative.
    gfx::Rect textArea = rect.insetBy(std::min(m_horizontalPadding, rect.width() / 2), 0);
    if (isClearButtonVisible()) {
        gfx::Rect button = clearButtonRect();
        // The text stops one margin short of the button; clamped at 0, so a narrow field skips the
        // text.
        textArea.size.width = std::max(0.0, button.minX() - textArea.minX() - kClearButtonMargin);
        canvas.fillEllipse(button, kClearButtonColor);
        gfx::Rect cross = button.insetBy(6, 6);
        canvas.drawLine(cross.origin, {cross.maxX(), cross.maxY()}, gfx::Color::white(), 1.5);
        canvas.drawLine({cross.maxX(), cross.minY()}, {cross.minX(), cross.maxY()}, gfx::Color::white(), 1.5);
    }
    if (textArea.isEmpty())
        return;
    bool showsPlaceholder = text().empty();
    const std::string shown = showsPlaceholder ? m_placeholder : displayedText();
    gfx::TextStyle style{font(), textAlignment(), gfx::LineBreak::TailTruncation, 1};
    if (!shown.empty()) {
        const gfx::TextLayout& layout = m_layout.layout(shown, style, textArea.size);
        double top = textArea.y() + (textArea.height() - layout.metrics().size.height) / 2;
        canvas.drawText(layout, {textArea.x(), top}, showsPlaceholder ? gfx::Color::placeholderText() : textColor());
    }
    if (isFirstResponder())
        drawCaret(canvas, style, textArea);
}

void TextField::drawCaret(gfx::Canvas& canvas, const gfx::TextStyle& style, const gfx::Rect& textArea)
{
    // The line the text is drawn in (the placeholder aside), centred as the text is.
    const gfx::TextLayout& line =
        text().empty() ? caret().emptyLine(style, textArea.size) : m_layout.layout(displayedText(), style, textArea.size);
    // Same centring as draw(), so the caret lines up with the drawn text.
    double top = textArea.y() + (textArea.height() - line.metrics().size.height) / 2;
    // In secure mode the caret byte index is the bullet's byte size times the UTF-16 location,
    // e.g. location 4 is four bullets in; otherwise it is the cursor's byte offset.
    size_t index = m_secure ? kSecureBullet.size() * static_cast<size_t>(selectedRange().location) : cursorByteOffset();
    caret().draw(canvas, *this, line, index, {textArea.x(), top});
}

} // namespace ui
