#pragma once
#include <memory>
#include <string>
#include "Graphics/TextLayout.h"
#include "UI/TextCaret.h"
#include "UI/View.h"

// What text fields and text views share: editable text with a cursor, focus
// (first responder, which brings up the keyboard) and the edits a keyboard
// makes. Every keyboard edit is offered to the subclass's delegate first as a
// range in UTF-16 units and a replacement, and applied only when it agrees;
// setText() is the program's own change and asks no one.
namespace ui {

// A range of text in UTF-16 code units, as the phone counts text.
struct TextRange {
    long location = 0;
    long length = 0;
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

enum class KeyboardType { Default, NumberPad, DecimalPad, PhonePad };

class TextInput : public View {
public:
    // Never absent: an empty input has the empty text.
    const std::string& text() const { return m_text; }
    // Moves the cursor to the end; no delegate call, no notification.
    virtual void setText(const std::string& text);
    gfx::Font font() const { return m_font; }
    void setFont(gfx::Font font);
    gfx::Color textColor() const { return m_textColor; }
    void setTextColor(gfx::Color color);
    gfx::TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(gfx::TextAlignment alignment);
    KeyboardType keyboardType() const { return m_keyboardType; }
    void setKeyboardType(KeyboardType type) { m_keyboardType = type; }

    // The cursor is a selection of length 0; clamped to the text.
    TextRange selectedRange() const { return m_selection; }
    void setSelectedRange(TextRange range);

    // The keyboard's edits; each works only on the focused input and returns
    // whether the text changed. Typing or pasting text with a key the keyboard
    // type lacks (a letter on the number pad) does nothing.
    bool insertText(const std::string& text);
    bool paste(const std::string& text);
    // Removes the selection, or the whole character before the cursor.
    bool deleteBackward();

    bool canBecomeFirstResponder() const override { return isEditable(); }
    void touchesEnded(const Touch& touch) override;

protected:
    TextInput(const gfx::Rect& frame, gfx::Font font);

    virtual bool isEditable() const { return true; }
    // Asks the delegate; true lets the edit happen.
    virtual bool shouldChange(TextRange range, const std::string& replacement) = 0;
    // After a keyboard edit was applied.
    virtual void didChangeByUser() {}
    bool showsKeyboard() const override { return true; }
    // The insertion point, which subclasses draw while focused.
    TextCaret& caret() { return m_caret; }
    // Where the cursor stands, in bytes of text().
    size_t cursorByteOffset() const;

private:
    bool replace(TextRange range, const std::string& replacement);
    bool keyboardCanType(const std::string& text) const;

    std::string m_text;
    gfx::Font m_font;
    gfx::Color m_textColor = gfx::Color::black();
    gfx::TextAlignment m_alignment = gfx::TextAlignment::Left;
    KeyboardType m_keyboardType = KeyboardType::Default;
    TextRange m_selection;
    TextCaret m_caret;
};

} // namespace ui
