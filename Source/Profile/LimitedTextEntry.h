#pragma once
#include <memory>
#include <string>

namespace ui {
class Label;
class TextViewDelegate;
class View;
} // namespace ui
class JYZTextView;

// The free-text entry that feedback and the profile editors share: a text
// view 130 points high across the top of the screen, a right-aligned counter
// below it and a grey line under that, the text and the counter kept 10
// points off the screen's sides. Texts are counted in UTF-16 units, as
// the phone counts them, and kept to kLimit. The screen owns the entry; the
// views belong to the screen's view once built.
class LimitedTextEntry {
public:
    static constexpr long kLimit = 50;

    // Adds the three views to `view`, with `delegate` hearing the text view.
    void build(ui::View& view, std::weak_ptr<ui::TextViewDelegate> delegate);

    // Cuts the text to its first kLimit units, never inside a character (an
    // emoji across the limit goes whole). Returns whether it cut.
    bool cutToLimit();
    long length() const;
    // "%ld/50" with the text's length.
    void showCount();

    std::shared_ptr<JYZTextView> textView;
    std::shared_ptr<ui::Label> numLabel;
};
