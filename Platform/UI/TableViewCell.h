#pragma once
#include <functional>
#include <memory>
#include <string>
#include "UI/AutoLayout.h"
#include "UI/View.h"

// One row of a table. Screens put their views into contentView(); the cell
// draws its background, the selection highlight and the separator line the
// table asks for. A cell with a reuse identifier goes back to the table's
// queue when its row scrolls away and comes out again for another row, so the
// screen sets every field each time it configures one.
//
// Subclasses follow the same shape so the table can make them from a
// registered class: static create(TableViewCellStyle, const std::string&
// reuseIdentifier).
namespace ui {

class Button;
class Label;

enum class TableViewCellStyle { Default };
enum class TableViewCellSelectionStyle { None, Default };

class TableViewCell : public View {
public:
    static std::shared_ptr<TableViewCell> create(TableViewCellStyle style = TableViewCellStyle::Default,
                                                 const std::string& reuseIdentifier = {});

    const std::string& reuseIdentifier() const { return m_reuseIdentifier; }
    const std::shared_ptr<View>& contentView() const { return m_contentView; }
    // A label filling the content view, made on first use.
    Label& textLabel();
    View* accessoryView() const { return m_accessoryView.get(); }
    void setAccessoryView(std::shared_ptr<View> view);
    TableViewCellSelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(TableViewCellSelectionStyle style);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected, bool animated = false);
    // Called when the table takes the cell out of its reuse queue again.
    virtual void prepareForReuse() {}

    // The layout helper of the content view (see AutoLayout).
    ViewLayout& layout(View& view) { return m_layout.layout(view); }
    // The cell's height ends `bottomMargin` below `bottomView`.
    void setupAutoHeight(View& bottomView, double bottomMargin) { m_layout.setupAutoHeight(bottomView, bottomMargin); }
    // Lays the cell out `width` wide and gives the height set up with
    // setupAutoHeight (the current height without one).
    double heightFittingWidth(double width);

    // What the table sets on its cells.
    struct Key {
    private:
        Key() = default;
        friend class TableView;
    };
    void setSeparator(Key, bool shown, gfx::EdgeInsets inset, gfx::Color color);
    // The red delete button of swipe-to-delete; the content slides aside for it.
    void showDeleteConfirmation(Key, const std::string& title, std::function<void()> confirm);
    void hideDeleteConfirmation(Key);

protected:
    TableViewCell(TableViewCellStyle style, const std::string& reuseIdentifier);
    void layoutSubviews() override;
    void draw(gfx::Canvas& canvas, const gfx::Rect& rect) override;

private:
    friend class DriverAccess;

    std::string m_reuseIdentifier;
    std::shared_ptr<View> m_contentView;
    std::shared_ptr<Label> m_textLabel;
    std::shared_ptr<View> m_accessoryView;
    std::shared_ptr<View> m_separator;
    std::shared_ptr<Button> m_deleteButton;
    gfx::EdgeInsets m_separatorInset;
    TableViewCellSelectionStyle m_selectionStyle = TableViewCellSelectionStyle::Default;
    bool m_selected = false;
    AutoLayout m_layout;
};

// The cell of class `Cell` that holds `view` (a control in one of its rows),
// or `view` itself when it is one; nullptr when no such cell holds it. How a
// row's control finds the row it acts for:
//   if (const auto* card = ui::cellContaining<MeetingCardCell>(sender))
//       confirm(card->md);
template <typename Cell = TableViewCell>
const Cell* cellContaining(const View& view)
{
    for (const View* ancestor = &view; ancestor; ancestor = ancestor->superview()) {
        if (const auto* cell = dynamic_cast<const Cell*>(ancestor))
            return cell;
    }
    return nullptr;
}

} // namespace ui
