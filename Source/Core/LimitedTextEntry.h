#pragma once
#include <memory>
#include <string>

namespace ui {
class Label;
class TextViewDelegate;
class View;
} // namespace ui
class JYZTextView;

// The free text of at most 50 units that the feedback, remark, address and
// profile editors share: a white panel across the top of the screen holding a
// text view 130 points high and a right-aligned counter under it, a grey line
// under the panel, the text and the counter kept 10 points off the screen's
// sides. Texts are counted in UTF-16 units, as the phone counts them, and
// kept to kLimit, never cut inside a character. The text is 16 points in
// dark grey; a screen changes what is its own (font, placeholder, first text)
// after build(). The screen owns the entry; the views belong to the screen's
// view once built.
//
//   entry.build(*view(), fnd::weakRef(this));
//   entry.textView->setPlaceholder("说点什么吧");
//   entry.showCount();
//   ... textViewDidChange: entry.textViewDidChange();
class LimitedTextEntry {
public:
    static constexpr long kLimit = 50;

    // Adds the panel, the text view, the counter and the line to `view`,
    // with `delegate` hearing the text view.
    void build(ui::View& view, std::weak_ptr<ui::TextViewDelegate> delegate);

    // Cuts the text to its first kLimit units, never inside a character (an
    // emoji across the limit goes whole). Returns whether it cut.
    bool cutToLimit();
    long length() const;
    // "%ld/50" with the text's length.
    void showCount();
    // What most editors do after every change of the text: cut to the limit,
    // then show the count.
    void textViewDidChange();

    std::shared_ptr<JYZTextView> textView;
    std::shared_ptr<ui::Label> numLabel;
};
