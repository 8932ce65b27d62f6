/*
 * Holds the text as UTF-8 but counts positions in UTF-16 units, converting with byteOffset()
 * wherever bytes are touched. Every keyboard edit (insertText, paste, deleteBackward) funnels into
 * replace(), which asks shouldChange, applies the change, puts the cursor after the replacement,
 * restarts the caret and only then calls didChangeByUser.
 */
#include "UI/TextInput.h"

#include <algorithm>
#include "Foundation/Value.h"

namespace ui {

namespace {

// The byte offset of a position given in UTF-16 units, never inside a character.
size_t byteOffset(const std::string& text, long units)
{
    return fnd::prefixOfLength(text, units).size();
}

// The UTF-16 length of the last whole character of `prefix` (1 or 2).
long lastCharacterUnits(const std::string& prefix)
{
    size_t start = prefix.size();
    // Skips UTF-8 continuation bytes (top bits 10), then the lead byte: a prefix ending in a
    // four-byte character yields 2 units, one ending in ASCII yields 1.
    while (start > 0 && (static_cast<unsigned char>(prefix[start - 1]) & 0xC0) == 0x80)
        --start;
    if (start > 0)
        --start;
    return fnd::utf16Length(std::string_view(prefix).substr(start));
}

} // namespace

TextInput::TextInput(const gfx::Rect& frame, gfx::Font font) : View(frame), m_font(font) {}

void TextInput::setText(const std::string& text)
{
    m_text = text;
    // The cursor lands at the end: for a five-unit text, {5, 0}.
    m_selection = {fnd::utf16Length(m_text), 0};
    setNeedsDisplay();
}

void TextInput::setFont(gfx::Font font)
{
    m_font = font;
    setNeedsDisplay();
}

void TextInput::setTextColor(gfx::Color color)
{
    m_textColor = color;
    setNeedsDisplay();
}

void TextInput::setTextAlignment(gfx::TextAlignment alignment)
{
    m_alignment = alignment;
    setNeedsDisplay();
}

void TextInput::setSelectedRange(TextRange range)
{
    long length = fnd::utf16Length(m_text);
    long location = std::clamp(range.location, 0L, length);
    // Location and length are clamped to the text: length 5 and {3, 10} give {3, 2}.
    m_selection = {location, std::clamp(range.length, 0L, length - location)};
}

bool TextInput::insertText(const std::string& text)
{
    if (!isFirstResponder() || !keyboardCanType(text))
        return false;
    return replace(m_selection, text);
}

bool TextInput::paste(const std::string& text)
{
    // A paste types the same keys: text the keyboard could not type is refused whole.
    if (!isFirstResponder() || text.empty() || !keyboardCanType(text))
        return false;
    return replace(m_selection, text);
}

bool TextInput::deleteBackward()
{
    if (!isFirstResponder())
        return false;
    TextRange range = m_selection;
    if (range.length == 0) {
        if (range.location == 0)
            return false;
        // With a bare cursor the removed range is the whole character before it, in UTF-16 units.
        long units = lastCharacterUnits(m_text.substr(0, byteOffset(m_text, range.location)));
        range = {range.location - units, units};
    }
    return replace(range, "");
}

bool TextInput::replace(TextRange range, const std::string& replacement)
{
    // The delegate call may drop the last other owner of this view.
    std::shared_ptr<View> protect = shared_from_this();
    if (!shouldChange(range, replacement))
        return false;
    size_t begin = byteOffset(m_text, range.location);
    size_t end = byteOffset(m_text, range.location + range.length);
    m_text.replace(begin, end - begin, replacement);
    // E.g. replacing {2, 3} by a two-unit string leaves the cursor at {4, 0}.
    m_selection = {range.location + fnd::utf16Length(replacement), 0};
    m_caret.restart();
    setNeedsDisplay();
    didChangeByUser();
    return true;
}

size_t TextInput::cursorByteOffset() const
{
    return byteOffset(m_text, m_selection.location);
}

bool TextInput::keyboardCanType(const std::string& text) const
{
    auto only = [&text](const std::string& keys) {
        // Checks byte by byte, so any non-ASCII text fails on the pads.
        return std::all_of(text.begin(), text.end(), [&keys](char c) { return keys.find(c) != std::string::npos; });
    };
    switch (m_keyboardType) {
    case KeyboardType::NumberPad:
        return only("0123456789");
    case KeyboardType::DecimalPad:
        return only("0123456789.");
    case KeyboardType::PhonePad:
        return only("0123456789+*#");
    case KeyboardType::Default:
        break;
    }
    return true;
}

void TextInput::touchesEnded(const Touch&)
{
    // Any ended touch asks for focus; becomeFirstResponder refuses when the input is not editable.
    becomeFirstResponder();
}

} // namespace ui
