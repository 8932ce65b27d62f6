/*
 * Implements one table row: a content view for the screen's views, an optional text label made on
 * first use inside it, an optional accessory view, a separator line, and a delete button for
 * swipe-to-delete. The setters only store state and call setNeedsLayout or setNeedsDisplay, so the
 * order in which they are called does not matter. layoutSubviews then places every piece from the
 * current bounds. Separator and delete-button calls need a Key, and only TableView, as a friend,
 * can make one.
 */
#include "UI/TableViewCell.h"

#include "Graphics/Canvas.h"
#include "UI/Button.h"
#include "UI/Label.h"

namespace ui {

namespace {

// Half a point, so the separator fills the row's last half point.
constexpr double kSeparatorThickness = 0.5;
// Left and right inset of textLabel within the content view.
constexpr double kTextMargin = 15;
// Gap on each side of the accessory view; both gaps come off the content width.
constexpr double kAccessoryMargin = 15;
constexpr double kDeleteButtonPadding = 15;
constexpr gfx::Color kHighlightColor = gfx::Color::rgb(217, 217, 217);
constexpr gfx::Color kDeleteColor = gfx::Color::rgb(255, 59, 48);

} // namespace

// The constructor is protected, so outside code gets cells through this factory, already held by a
// shared_ptr.
std::shared_ptr<TableViewCell> TableViewCell::create(TableViewCellStyle style, const std::string& reuseIdentifier)
{
    return std::shared_ptr<TableViewCell>(new TableViewCell(style, reuseIdentifier));
}

TableViewCell::TableViewCell(TableViewCellStyle, const std::string& reuseIdentifier)
    : View({0, 0, 320, 44})
    , m_reuseIdentifier(reuseIdentifier)
    , m_contentView(View::create({0, 0, 320, 44}))
    , m_separator(View::create())
{
    setBackgroundColor(gfx::Color::white());
    addSubview(m_contentView);
    // Hidden until setSeparator shows it. It takes no touches, so taps on the row's bottom edge
    // reach the cell.
    m_separator->setHidden(true);
    m_separator->setUserInteractionEnabled(false);
    // layoutSubviews brings this view back to the front, because the accessory and delete button
    // are added after it.
    addSubview(m_separator);
}

Label& TableViewCell::textLabel()
{
    // The new label gets its frame only from the next layout pass.
    if (!m_textLabel) {
        m_textLabel = Label::create();
        m_contentView->addSubview(m_textLabel);
        setNeedsLayout();
    }
    return *m_textLabel;
}

void TableViewCell::setAccessoryView(std::shared_ptr<View> view)
{
    if (view == m_accessoryView)
        return;
    // The old accessory leaves before the new one, which may be null, is added to the cell itself
    // rather than the content view, so it does not slide with the content.
    if (m_accessoryView)
        m_accessoryView->removeFromSuperview();
    m_accessoryView = std::move(view);
    if (m_accessoryView)
        addSubview(m_accessoryView);
    setNeedsLayout();
}

void TableViewCell::setSelectionStyle(TableViewCellSelectionStyle style)
{
    m_selectionStyle = style;
    // Only drawing depends on the style, so no layout is needed.
    setNeedsDisplay();
}

void TableViewCell::setSelected(bool selected, bool)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    setNeedsDisplay();
}

double TableViewCell::heightFittingWidth(double width)
{
    // Sets the width on the real frame and lays out at once, so the content has its final widths
    // before the height is read. The cell keeps the new width afterwards.
    gfx::Rect sized = frame();
    sized.size.width = width;
    setFrame(sized);
    setNeedsLayout();
    layoutIfNeeded();
    // Without setupAutoHeight the current height is returned, for example 44 for a fresh cell.
    return m_layout.autoHeight(*m_contentView).value_or(frame().height());
}

void TableViewCell::setSeparator(Key, bool shown, gfx::EdgeInsets inset, gfx::Color color)
{
    // Colour and visibility are set every time; only a changed inset moves the separator and needs
    // a layout.
    m_separator->setHidden(!shown);
    m_separator->setBackgroundColor(color);
    if (inset != m_separatorInset) {
        m_separatorInset = inset;
        setNeedsLayout();
    }
}

void TableViewCell::showDeleteConfirmation(Key key, const std::string& title, std::function<void()> confirm)
{
    // A new button each time, so it carries only this confirmation's action.
    hideDeleteConfirmation(key);
    m_deleteButton = Button::create(ButtonType::Custom);
    m_deleteButton->setBackgroundColor(kDeleteColor);
    m_deleteButton->setTitleColor(gfx::Color::white());
    m_deleteButton->titleLabel().setFont(gfx::Font::system(15));
    m_deleteButton->setTitle(title);
    // A null confirm makes the tap do nothing.
    m_deleteButton->addAction([confirm = std::move(confirm)](Button&) {
        if (confirm)
            confirm();
    });
    // The button is added to the cell and not the content view, so it stays at the right edge
    // while the content slides left.
    addSubview(m_deleteButton);
    setNeedsLayout();
}

void TableViewCell::hideDeleteConfirmation(Key)
{
    // With no button showing this does nothing, so it can be called on any cell.
    if (!m_deleteButton)
        return;
    m_deleteButton->removeFromSuperview();
    m_deleteButton.reset();
    setNeedsLayout();
}

void TableViewCell::layoutSubviews()
{
    // Example: a 320×44 cell with a 20×20 accessory gets a content width of 320−20−30 = 270, and
    // the accessory is placed at x 285, y 12.
    gfx::Size size = bounds().size;
    double contentWidth = size.width;
    if (m_accessoryView) {
        gfx::Size accessory = m_accessoryView->frame().size;
        contentWidth = std::max(0.0, size.width - accessory.width - 2 * kAccessoryMargin);
        m_accessoryView->setFrame({size.width - kAccessoryMargin - accessory.width,
                                   (size.height - accessory.height) / 2, accessory.width, accessory.height});
    }
    double slide = 0;
    if (m_deleteButton) {
        // Example: a title that fits in 40 gives a 70-wide button at x 250 in a 320 cell, and the
        // content moves to x −70.
        double buttonWidth = m_deleteButton->sizeThatFits(size).width + 2 * kDeleteButtonPadding;
        m_deleteButton->setFrame({size.width - buttonWidth, 0, buttonWidth, size.height});
        slide = buttonWidth;
    }
    m_contentView->setFrame({-slide, 0, contentWidth, size.height});
    // The label spans the content width less 15 on each side, and never goes below zero.
    if (m_textLabel)
        m_textLabel->setFrame({kTextMargin, 0, std::max(0.0, contentWidth - 2 * kTextMargin), size.height});
    m_layout.apply(*m_contentView);
    // The separator spans the cell's width less its insets, so it neither slides nor shrinks for
    // the accessory. Example: a left inset of 15 on a 320×44 cell gives x 15, y 43.5, width 305.
    m_separator->setFrame({m_separatorInset.left, size.height - kSeparatorThickness,
                           std::max(0.0, size.width - m_separatorInset.left - m_separatorInset.right),
                           kSeparatorThickness});
    bringSubviewToFront(*m_separator);
}

void TableViewCell::draw(gfx::Canvas& canvas, const gfx::Rect& rect)
{
    // Nothing is drawn when the cell is unselected or the style is None.
    if (m_selected && m_selectionStyle != TableViewCellSelectionStyle::None)
        canvas.fillRect(rect, kHighlightColor);
}

} // namespace ui
