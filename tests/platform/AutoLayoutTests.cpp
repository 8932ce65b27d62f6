/*
 * Checks ui::AutoLayout constraint resolution and the cellHeight helper. The first test chains
 * constraints among sibling views in a 375 by 200 container and compares each resolved frame with
 * values worked out by hand. CardCell lays out a multi-line title with a line under it, and
 * setupAutoHeight ends the cell 14 below that line. Cards serves those cells and asks cellHeight
 * for each row's height, and expectedCardHeight recomputes that height from the measured text.
 */
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Graphics/TextLayout.h"
#include "UI/AutoLayout.h"
#include "UI/CellHeight.h"
#include "UI/Label.h"
#include "UI/TableView.h"

using gfx::Rect;

TEST(AutoLayout, ChainedConstraintsResolveAgainstTheContainerAndSiblings)
{
    auto container = ui::View::create({0, 0, 375, 200});
    auto picture = ui::View::create();
    auto title = ui::View::create({0, 0, 10, 18});
    auto badge = ui::View::create();
    auto line = ui::View::create();
    auto centred = ui::View::create({0, 0, 40, 40});
    for (const auto& view : {picture, title, badge, line, centred})
        container->addSubview(view);

    ui::AutoLayout layout;
    // A height equal to the width gives a 60 by 60 frame at (20, 16).
    layout.layout(*picture).leftSpaceToView(*container, 20).topSpaceToView(*container, 16).widthIs(60).heightEqualToWidth();
    // Left is the picture's right edge, 80, plus 14 = 94. Right is 375 - 50 = 325, so the width is
    // 231. Top copies the picture's 16, and the height of 18 comes from the starting frame.
    layout.layout(*title).topEqualToView(*picture).leftSpaceToView(*picture, 14).rightSpaceToView(*container, 50);
    // The right edge matches the title's 325, so x = 295; the bottom is 200 - 10 = 190, so y =
    // 178.
    layout.layout(*badge).rightEqualToView(*title).bottomSpaceToView(*container, 10).widthIs(30).heightIs(12);
    // Top is the picture's bottom, 76, plus 14 = 90.
    layout.layout(*line).topSpaceToView(*picture, 14).leftEqualToView(*container).rightEqualToView(*container).heightIs(0.8);
    // A centre x of 187.5 gives x = 167.5. The picture's centre y of 46 plus 5 gives 51, so y = 31
    // for a view 40 high.
    layout.layout(*centred).centerXEqualToView(*container).centerYEqualToView(*picture, 5);
    layout.apply(*container);

    struct Case { const char* name; const ui::View* view; Rect frame; };
    const Case cases[] = {
        {"fixed size from the container's corner", picture.get(), {20, 16, 60, 60}},
        {"right of a sibling, to the container's right", title.get(), {94, 16, 231, 18}},
        {"aligned with a sibling's right, above the container's bottom", badge.get(), {295, 178, 30, 12}},
        {"below a sibling, full width", line.get(), {0, 90, 375, 0.8}},
        {"centred, keeping its size", centred.get(), {167.5, 31, 40, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.view->frame(), c.frame);
    }
}

namespace {

// A card with a title whose height follows its text, ending 14 below a line.
class CardCell : public ui::TableViewCell {
public:
    static std::shared_ptr<CardCell> create(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    {
        // The constructor is private, so cells are made only here and come back already shared.
        return std::shared_ptr<CardCell>(new CardCell(style, reuseIdentifier));
    }
    void setText(const std::string& text) { title->setText(text); }

    std::shared_ptr<ui::Label> title = ui::Label::create();
    std::shared_ptr<ui::View> line = ui::View::create();

private:
    CardCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier) : TableViewCell(style, reuseIdentifier)
    {
        // Zero lines lets the title wrap to as many lines as its text needs, matching the 0 in
        // expectedCardHeight's style.
        title->setNumberOfLines(0);
        title->setFont(gfx::Font::system(14));
        contentView()->addSubview(title);
        contentView()->addSubview(line);
        // Insets of 20 on each side leave 335 for the text, the width that expectedCardHeight
        // measures with.
        layout(*title).topSpaceToView(*contentView(), 16).leftSpaceToView(*contentView(), 20)
            .rightSpaceToView(*contentView(), 20).autoHeight();
        layout(*line).topSpaceToView(*title, 10).leftEqualToView(*contentView()).rightEqualToView(*contentView()).heightIs(1);
        // The cell's height ends 14 below the line's bottom.
        setupAutoHeight(*line, 14);
    }
};

// Rows whose heights come from the layout helper.
class Cards : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    long numberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(texts.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override
    {
        // A dequeued cell that is not a CardCell casts to null, and null is returned without text.
        auto cell = std::dynamic_pointer_cast<CardCell>(tableView.dequeueReusableCellWithIdentifier("CardCell"));
        if (cell)
            cell->setText(texts[static_cast<size_t>(path.row)]);
        return cell;
    }
    double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override
    {
        // The lambda gives cellHeight this row's text to place in the cell it measures at width
        // 375.
        return ui::cellHeight<CardCell>(tableView, "CardCell", 375,
                                        [&](CardCell& cell) { cell.setText(texts[static_cast<size_t>(path.row)]); });
    }

    std::vector<std::string> texts;
};

double expectedCardHeight(const std::string& text)
{
    gfx::TextStyle style{gfx::Font::system(14), gfx::TextAlignment::Left, gfx::LineBreak::TailTruncation, 0};
    // Empty text measures as 0, so an empty card is 16 + 10 + 1 + 14 = 41.
    double textHeight = text.empty() ? 0 : gfx::measure(text, style, 375 - 40).size.height;
    // The sum is the top inset, the title, the gap to the line, the line itself and the 14 below
    // it.
    return 16 + textHeight + 10 + 1 + 14;
}

} // namespace

TEST(CellHeight, MeasuresTheModelsTextRegistersTheClassAndMeasuresAgainAfterAReload)
{
    const std::string longText = "投资人认证之后可以查看所有项目的详细资料，并与项目方预约会议，了解更多融资信息。";
    auto cards = std::make_shared<Cards>();
    cards->texts = {"短", longText, ""};
    auto table = ui::TableView::create({0, 0, 375, 667});
    table->setDataSource(cards);
    table->setDelegate(cards);
    table->layoutIfNeeded();

    for (long row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(table->rectForRowAtIndexPath(ui::IndexPath::forRow(row, 0)).height(),
                  expectedCardHeight(cards->texts[static_cast<size_t>(row)]));
    }
    EXPECT_GT(expectedCardHeight(longText), expectedCardHeight("短"));
    // The screen takes cells under the class's name without registering it itself.
    ASSERT_NE(table->cellForRowAtIndexPath(ui::IndexPath::forRow(1, 0)), nullptr);
    EXPECT_EQ(table->cellForRowAtIndexPath(ui::IndexPath::forRow(1, 0))->reuseIdentifier(), "CardCell");

    // After the reload, row 0 holds the long text, so its height must be measured again rather
    // than reusing the short row's height.
    cards->texts = {longText};
    table->reloadData();
    EXPECT_EQ(table->rectForRowAtIndexPath(ui::IndexPath::forRow(0, 0)).height(), expectedCardHeight(longText));
}
