#pragma once
#include <memory>
#include <string>
#include "UI/TextInput.h"

// One line of editable text with a placeholder, an optional clear button and a
// delegate that vets every keyboard edit. A tap focuses it (keyboard up).
namespace ui {

class TextField;

// The delegate (held weakly). Every method has the platform's neutral answer.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual void textFieldDidBeginEditing(TextField&) {}
    virtual void textFieldDidEndEditing(TextField&) {}
    // `range` in UTF-16 units: typing at the end has location == length, a
    // backspace length 1 (2 for a surrogate pair) and an empty replacement.
    virtual bool shouldChangeCharactersInRange(TextField&, TextRange, const std::string&) { return true; }
    virtual bool textFieldShouldClear(TextField&) { return true; }
    virtual bool textFieldShouldReturn(TextField&) { return true; }
};

enum class ClearButtonMode { Never, WhileEditing, UnlessEditing, Always };

class TextField : public TextInput {
public:
    static std::shared_ptr<TextField> create(const gfx::Rect& frame = {});

    const std::string& placeholder() const { return m_placeholder; }
    void setPlaceholder(const std::string& placeholder);
    ClearButtonMode clearButtonMode() const { return m_clearButtonMode; }
    void setClearButtonMode(ClearButtonMode mode);
    // Room kept free inside the left and right edges for the text and the
    // placeholder, as a bordered field's inner padding; none by default.
    double horizontalPadding() const { return m_horizontalPadding; }
    void setHorizontalPadding(double padding);
    bool isSecureTextEntry() const { return m_secure; }
    void setSecureTextEntry(bool secure);
    void setDelegate(std::weak_ptr<TextFieldDelegate> delegate) { m_delegate = std::move(delegate); }
    bool isEditing() const { return isFirstResponder(); }

    // Whether the clear button shows now, and pressing it: asks the delegate,
    // then empties the field (a program change: no should-change call).
    bool isClearButtonVisible() const;
    bool clear();
    // The return key: asks the delegate, which decides what happens.
    bool pressReturn();

    std::string visibleText() const override;
    void touchesEnded(const Touch& touch) override;

protected:
    explicit TextField(const gfx::Rect& frame);
    void draw(gfx::Canvas& canvas, const gfx::Rect& rect) override;
    bool shouldChange(TextRange range, const std::string& replacement) override;
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;

private:
    gfx::Rect clearButtonRect() const;
    std::string displayedText() const;
    void drawCaret(gfx::Canvas& canvas, const gfx::TextStyle& style, const gfx::Rect& textArea);

    std::string m_placeholder;
    ClearButtonMode m_clearButtonMode = ClearButtonMode::Never;
    bool m_secure = false;
    double m_horizontalPadding = 0;
    std::weak_ptr<TextFieldDelegate> m_delegate;
    // What the field shows, laid out once per change (see Label).
    gfx::TextLayoutCache m_layout;
};

} // namespace ui
