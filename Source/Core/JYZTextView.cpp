/*
 * Shows the placeholder as a label behind the text, visible only while the text is empty. Drawing
 * builds the label when it is missing, refreshes its text and size, then sets its visibility.
 * setText and each text-change notification only set the visibility, so they have no effect until
 * a drawing has built the label.
 */
#include "Core/JYZTextView.h"

#include "UI/Label.h"

namespace {

constexpr long kPlaceholderTag = 999;
// The label's distance from the view's top and left edges; its width loses this on both sides.
constexpr double kPlaceholderInset = 8;

} // namespace

std::shared_ptr<JYZTextView> JYZTextView::create(const gfx::Rect& frame)
{
    return std::shared_ptr<JYZTextView>(new JYZTextView(frame));
}

JYZTextView::JYZTextView(const gfx::Rect& frame) : ui::TextView(frame)
{
    // The token is a member, so the observation ends before the view is gone.
    m_textChangeObservation = fnd::NotificationCenter::defaultCenter().addObserver(
        ui::kTextViewTextDidChangeNotification, nullptr,
        [this](const fnd::Notification& notification) { textChanged(notification); });
}

void JYZTextView::setPlaceholder(const std::string& placeholder)
{
    // The same text keeps the current label and spares a rebuild and redraw.
    if (placeholder == m_placeholder)
        return;
    m_placeholder = placeholder;
    if (m_placeHolderLabel) {
        m_placeHolderLabel->removeFromSuperview();
        m_placeHolderLabel.reset();
    }
    // The label is gone, so a redraw is needed to build one for the new text.
    setNeedsDisplay();
}

void JYZTextView::setText(const std::string& text)
{
    ui::TextView::setText(text);
    updatePlaceholderVisibility();
}

void JYZTextView::textChanged(const fnd::Notification&)
{
    updatePlaceholderVisibility();
}

void JYZTextView::draw(gfx::Canvas& canvas, const gfx::Rect& rect)
{
    ui::TextView::draw(canvas, rect);
    if (m_placeholder.empty())
        return;
    if (!m_placeHolderLabel) {
        m_placeHolderLabel = ui::Label::create(
            {kPlaceholderInset, kPlaceholderInset, bounds().width() - 2 * kPlaceholderInset, 0});
        m_placeHolderLabel->setLineBreakMode(gfx::LineBreak::WordWrap);
        m_placeHolderLabel->setNumberOfLines(0);
        m_placeHolderLabel->setFont(font());
        m_placeHolderLabel->setTextColor(m_placeholderColor);
        // Hidden at first; updatePlaceholderVisibility at the end of this drawing sets the real
        // alpha.
        m_placeHolderLabel->setAlpha(0);
        m_placeHolderLabel->setTag(kPlaceholderTag);
        addSubview(m_placeHolderLabel);
    }
    m_placeHolderLabel->setText(m_placeholder);
    m_placeHolderLabel->sizeToFit();
    // Each drawing puts the label back under every other subview of the text view.
    sendSubviewToBack(*m_placeHolderLabel);
    updatePlaceholderVisibility();
}

void JYZTextView::updatePlaceholderVisibility()
{
    // Before the first drawing there is no label, so the call is skipped and draw settles it
    // later.
    if (m_placeholder.empty() || !m_placeHolderLabel)
        return;
    m_placeHolderLabel->setAlpha(text().empty() ? 1 : 0);
}
