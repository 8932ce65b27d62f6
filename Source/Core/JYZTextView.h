#pragma once
#include <memory>
#include <string>
#include "Foundation/NotificationCenter.h"
#include "UI/TextView.h"

namespace ui {
class Label;
}

// A multi-line text entry that shows a grey placeholder while it is empty. The
// placeholder label (tag 999) is built at the first drawing with a non-empty
// placeholder and dropped whenever the placeholder changes; the view owns it.
class JYZTextView : public ui::TextView {
public:
    static std::shared_ptr<JYZTextView> create(const gfx::Rect& frame = {});

    const std::string& placeholder() const { return m_placeholder; }
    // A different text drops the current label; the next drawing builds a new
    // one with the view's font and placeholderColor at that time.
    void setPlaceholder(const std::string& placeholder);
    gfx::Color placeholderColor() const { return m_placeholderColor; }
    void setPlaceholderColor(gfx::Color color) { m_placeholderColor = color; }
    // Null until the first drawing with a placeholder; owned by the view.
    ui::Label* placeHolderLabel() const { return m_placeHolderLabel.get(); }

    // Text the program sets also shows or hides the placeholder, so it never
    // lies over text (or leaves an empty view blank) until the next keystroke.
    void setText(const std::string& text) override;

    // A text view's text changed by typing (any text view: each looks at its own text).
    void textChanged(const fnd::Notification& notification);

protected:
    explicit JYZTextView(const gfx::Rect& frame);
    void draw(gfx::Canvas& canvas, const gfx::Rect& rect) override;

private:
    void updatePlaceholderVisibility();

    std::shared_ptr<ui::Label> m_placeHolderLabel;
    std::string m_placeholder;
    gfx::Color m_placeholderColor = gfx::Color::rgb(137, 137, 137);
    fnd::ObserverToken m_textChangeObservation;
};
