#pragma once
#include <memory>
#include <string>
#include "UI/TextInput.h"

// Editable multi-line text. After every keyboard edit the delegate's
// textViewDidChange runs and the text-did-change notification is posted with
// this text view as its object; setText() from the program does neither.
namespace ui {

class TextView;

inline const std::string kTextViewTextDidChangeNotification = "UITextViewTextDidChangeNotification";

// The delegate (held weakly). Every method has the platform's neutral answer.
class TextViewDelegate {
public:
    virtual ~TextViewDelegate() = default;
    virtual void textViewDidBeginEditing(TextView&) {}
    virtual void textViewDidEndEditing(TextView&) {}
    // `range` in UTF-16 units; the return key arrives as the replacement "\n".
    virtual bool shouldChangeTextInRange(TextView&, TextRange, const std::string&) { return true; }
    virtual void textViewDidChange(TextView&) {}
};

class TextView : public TextInput {
public:
    static std::shared_ptr<TextView> create(const gfx::Rect& frame = {});

    bool isEditable() const override { return m_editable; }
    void setEditable(bool editable);
    void setDelegate(std::weak_ptr<TextViewDelegate> delegate) { m_delegate = std::move(delegate); }

    std::string visibleText() const override { return text(); }

    // How the text's lines sit (indent, justification, line height); typed
    // text takes it too.
    const gfx::ParagraphStyle& paragraphStyle() const { return m_paragraphStyle; }
    void setParagraphStyle(const gfx::ParagraphStyle& style);

protected:
    explicit TextView(const gfx::Rect& frame);
    void draw(gfx::Canvas& canvas, const gfx::Rect& rect) override;
    bool shouldChange(TextRange range, const std::string& replacement) override;
    void didChangeByUser() override;
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;

private:
    bool m_editable = true;
    gfx::ParagraphStyle m_paragraphStyle;
    std::weak_ptr<TextViewDelegate> m_delegate;
    // The text laid out once per change (see Label).
    gfx::TextLayoutCache m_layout;
};

} // namespace ui
