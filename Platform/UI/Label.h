#pragma once
#include <memory>
#include <string>
#include <vector>
#include "Graphics/TextLayout.h"
#include "UI/View.h"

// Read-only text: one line with a tail ellipsis unless told otherwise, centred
// vertically in its frame. Measured and drawn with the one text layout, so
// sizeToFit() gives exactly the space the drawing uses. Takes no touches unless
// told to, so a tap on a label laid over a button reaches the button.
//
// A label lays its text out once and draws every frame from that layout until
// its text, style or size changes; the layout covers only what its frame
// shows and the label keeps no more of a text than a layout reads, so no
// text, however long, makes a frame slow.
namespace ui {

class Label : public View {
public:
    // The widest a one-line label measures: wider than any screen, so that a
    // button or a label sized to its text never shapes more than a screenful
    // of a long server text to find its width.
    static constexpr double kWidestLine = 2048;

    static std::shared_ptr<Label> create(const gfx::Rect& frame = {});

    // The text as set; of a text longer than any label shows, its start: what
    // a layout reads of it and one character more (gfx::TextLayout::keptPart),
    // so that it still lays out as going on. A text of megabytes thus costs a
    // label no more than a screenful does.
    const std::string& text() const { return m_text; }
    void setText(const std::string& text);
    gfx::Color textColor() const { return m_textColor; }
    void setTextColor(gfx::Color color);
    gfx::Font font() const { return m_style.font; }
    void setFont(gfx::Font font);
    gfx::TextAlignment textAlignment() const { return m_style.alignment; }
    void setTextAlignment(gfx::TextAlignment alignment);
    // 0: as many lines as the frame holds.
    long numberOfLines() const { return m_style.numberOfLines; }
    void setNumberOfLines(long lines);
    gfx::LineBreak lineBreakMode() const { return m_style.lineBreak; }
    void setLineBreakMode(gfx::LineBreak mode);
    const gfx::TextStyle& textStyle() const { return m_style; }
    // Stretches of the text in colours of their own over textColor(),
    // characters counted as the phone counts them. A new text drops them, so
    // set them after the text they colour.
    const std::vector<gfx::ColorSpan>& colorSpans() const { return m_style.colorSpans; }
    void setColorSpans(std::vector<gfx::ColorSpan> spans);

    std::string visibleText() const override { return m_text; }
    gfx::Size sizeThatFits(gfx::Size size) const override;

protected:
    explicit Label(const gfx::Rect& frame);
    void draw(gfx::Canvas& canvas, const gfx::Rect& rect) override;

private:
    std::string m_text;
    gfx::Color m_textColor = gfx::Color::black();
    gfx::TextStyle m_style{gfx::Font::system(17), gfx::TextAlignment::Left, gfx::LineBreak::TailTruncation, 1};
    gfx::TextLayoutCache m_layout;
};

} // namespace ui
