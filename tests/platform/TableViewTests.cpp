/*
 * Exercises ui::TableView through RowList, a data source and delegate whose rows have their own
 * heights. RowList counts the cells it makes and the heights it is asked for, and records commits
 * and selections. The tests cover cell reuse while scrolling, lookup of shown cells, and heights
 * measured in a first batch and estimated for the rest. They also cover row deletion,
 * swipe-to-delete, taps through a window on virtual time, the background view, and a typed dequeue
 * that checks the class of queued cells. makeTable wires a RowList in as both roles and lays the
 * table out once.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Foundation/Clock.h"
#include "Foundation/Log.h"
#include "UI/Button.h"
#include "UI/DriverAccess.h"
#include "UI/Label.h"
#include "UI/TableView.h"
#include "UI/Window.h"
#include "support/VirtualClockTest.h"

using ui::IndexPath;

namespace {

// A list of rows with their own heights, counting the cells it had to make.
class RowList : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    explicit RowList(std::vector<double> heights) : heights(std::move(heights)) {}

    // Every section reports the same count, the number of heights.
    long numberOfRowsInSection(ui::TableView&, long) override { return static_cast<long>(heights.size()); }
    // cellsMade grows only when the queue for "row" is empty, so it counts the cells the table
    // could not hand back.
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const IndexPath& indexPath) override
    {
        std::shared_ptr<ui::TableViewCell> cell = tableView.dequeueReusableCellWithIdentifier("row");
        if (!cell) {
            cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, "row");
            ++cellsMade;
        }
        // The text names the row, which is how tests tell which row a cell last showed.
        cell->textLabel().setText("row " + std::to_string(indexPath.row));
        return cell;
    }
    double heightForRowAtIndexPath(ui::TableView&, const IndexPath& indexPath) override
    {
        // Counts every height request, repeats for the same row included.
        ++measured;
        return heights[static_cast<size_t>(indexPath.row)];
    }
    // Only odd rows are editable: row 1 can be swiped to delete, row 0 cannot.
    bool canEditRowAtIndexPath(ui::TableView&, const IndexPath& indexPath) override { return indexPath.row % 2 == 1; }
    void commitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle, const IndexPath& indexPath) override
    {
        committed.push_back(indexPath);
        // The model drops the row before the table is told, the order the table expects. A delete
        // the model has not made is logged and turned into a reload, as a test below shows.
        heights.erase(heights.begin() + indexPath.row);
        tableView.deleteRowsAtIndexPaths({indexPath}, ui::TableViewRowAnimation::Fade);
    }
    void didSelectRowAtIndexPath(ui::TableView&, const IndexPath& indexPath) override { selected.push_back(indexPath); }
    std::string titleForDeleteConfirmationButtonForRowAtIndexPath(ui::TableView&, const IndexPath&) override
    {
        return "删除会议";
    }

    std::vector<double> heights;
    int cellsMade = 0;
    int measured = 0;
    std::vector<IndexPath> committed;
    std::vector<IndexPath> selected;
};

std::shared_ptr<ui::TableView> makeTable(const std::shared_ptr<RowList>& rows, gfx::Rect frame = {0, 0, 375, 600})
{
    auto table = ui::TableView::create(frame);
    table->setDataSource(rows);
    table->setDelegate(rows);
    // Laying out at once means the visible cells exist before a test looks at them.
    table->layoutIfNeeded();
    return table;
}

std::string rowText(ui::TableViewCell* cell)
{
    // A marker text for a null cell makes a failed lookup show in the assertion message.
    return cell ? cell->textLabel().text() : "(no cell)";
}

} // namespace

TEST(TableViewReuse, TenThousandRowsMakeOnlyTheVisibleCellsAndReuseThemWhileScrolling)
{
    auto rows = std::make_shared<RowList>(std::vector<double>(10000, 60));
    auto table = makeTable(rows);
    // 600 points of 60-point rows: rows 0 to 9.
    EXPECT_EQ(table->visibleCells().size(), 10u);
    EXPECT_EQ(rows->cellsMade, 10);

    // 200 steps of 45 points end at offset 9000; 45 is not a multiple of 60, so most steps leave a
    // row cut at an edge.
    for (int step = 1; step <= 200; ++step) {
        table->setContentOffset({0, step * 45.0});
        table->layoutIfNeeded();
    }
    // At 9000 the screen shows rows 150 to 159; no more than one extra cell was
    // ever needed (a row half in view at each end).
    EXPECT_LE(rows->cellsMade, 11);
    EXPECT_LE(table->visibleCells().size(), 11u);
    EXPECT_EQ(rowText(table->cellForRowAtIndexPath(IndexPath::forRow(150, 0))), "row 150");
    // 10000 rows of 60 points each.
    EXPECT_EQ(table->contentSize().height, 600000);
}

TEST(TableViewReuse, DequeueGivesNothingUntilAClassIsRegistered)
{
    auto table = ui::TableView::create({0, 0, 375, 600});
    // With no class registered for the identifier, an empty queue yields null rather than a new
    // cell.
    EXPECT_EQ(table->dequeueReusableCellWithIdentifier("test"), nullptr);
    table->registerClass<ui::TableViewCell>("test");
    std::shared_ptr<ui::TableViewCell> cell = table->dequeueReusableCellWithIdentifier("test");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->reuseIdentifier(), "test");
}

TEST(TableViewLookup, CellForRowIsNothingOffScreen)
{
    auto rows = std::make_shared<RowList>(std::vector<double>(100, 50));
    // A 200-point view of 50-point rows: rows 0 to 3 cover offsets 0 to 200, and row 4 starts at
    // the bottom edge.
    auto table = makeTable(rows, {0, 0, 375, 200});
    struct Case { const char* name; double offset; long row; bool shown; };
    // At offset 1000 row 20 sits at the top, since 1000 over 50 is 20; row 100 is past the last of
    // the 100 rows.
    const Case cases[] = {
        {"first row at the top", 0, 0, true},
        {"row below the screen", 0, 4, false},
        {"row partly in view", 0, 3, true},
        {"after scrolling, the first row is gone", 1000, 0, false},
        {"after scrolling, the row at the top", 1000, 20, true},
        {"no such row", 0, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        table->setContentOffset({0, c.offset});
        table->layoutIfNeeded();
        ui::TableViewCell* cell = table->cellForRowAtIndexPath(IndexPath::forRow(c.row, 0));
        EXPECT_EQ(cell != nullptr, c.shown);
        if (cell) {
            // A shown cell maps back to the same index path.
            EXPECT_EQ(table->indexPathForCell(*cell), IndexPath::forRow(c.row, 0));
        }
    }
}

constexpr long kAtOnce = ui::TableView::kRowsMeasuredAtOnce;

// Ten thousand rows: the ones measured at once 60 points tall, the others 90.
std::shared_ptr<RowList> longListOfTwoHeights()
{
    // The first kAtOnce rows get 60 points, all others 90.
    std::vector<double> heights(10000, 90);
    std::fill(heights.begin(), heights.begin() + kAtOnce, 60);
    return std::make_shared<RowList>(std::move(heights));
}

TEST(TableViewHeights, ARowPastTheFirstOnesIsMeasuredWhenItComesIntoView)
{
    auto rows = longListOfTwoHeights();
    auto table = makeTable(rows);
    // The others count as the mean of the first ones until they show.
    EXPECT_EQ(rows->measured, kAtOnce);
    // The rows not yet measured are estimated at the first rows' mean of 60.
    EXPECT_EQ(table->contentSize().height, 10000 * 60);

    // Offset kAtOnce times 60 is where the first 90-point row begins.
    table->setContentOffset({0, kAtOnce * 60.0});
    table->layoutIfNeeded();
    EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath::forRow(kAtOnce, 0)), gfx::Rect(0, kAtOnce * 60.0, 375, 90));
    // Row kAtOnce plus 6 starts 540 points down, inside the 600-point view.
    EXPECT_EQ(rowText(table->cellForRowAtIndexPath(IndexPath::forRow(kAtOnce + 6, 0))),
              "row " + std::to_string(kAtOnce + 6));
    EXPECT_LE(rows->measured, kAtOnce + 11);
    // Each row measured since grew by 30 points.
    EXPECT_EQ(table->contentSize().height, 10000 * 60 + (rows->measured - kAtOnce) * 30);
}

TEST(TableViewHeights, ScrollingToARowAmongEstimatesPutsItWhereAsked)
{
    struct Case { const char* name; long row; ui::TableViewScrollPosition position; };
    const Case cases[] = {
        {"the last row at the bottom", 9999, ui::TableViewScrollPosition::Bottom},
        {"a middle row at the top", 5000, ui::TableViewScrollPosition::Top},
        {"a middle row in the middle", 7000, ui::TableViewScrollPosition::Middle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto rows = longListOfTwoHeights();
        auto table = makeTable(rows);
        // Not animated, so the offset is set at once and one layout places the rows.
        table->scrollToRowAtIndexPath(IndexPath::forRow(c.row, 0), c.position, false);
        table->layoutIfNeeded();
        gfx::Rect row = table->rectForRowAtIndexPath(IndexPath::forRow(c.row, 0));
        const double top = table->contentOffset().y;
        // The row was an estimate of 60 before the scroll; once it is laid out it has its measured
        // 90.
        EXPECT_EQ(row.height(), 90);
        // The asked position is checked against the 600-point view: bottom edge at offset plus
        // 600, top edge at the offset, or centre at offset plus 300.
        if (c.position == ui::TableViewScrollPosition::Bottom)
            EXPECT_EQ(row.maxY(), top + 600);
        else if (c.position == ui::TableViewScrollPosition::Top)
            EXPECT_EQ(row.minY(), top);
        else
            EXPECT_EQ(row.midY(), top + 300);
        // Every row in view shows at its measured height.
        for (ui::TableViewCell* cell : table->visibleCells())
            EXPECT_EQ(cell->frame().height(), 90) << rowText(cell);
        // Only rows near the target are measured, not every row between the top and it.
        EXPECT_LE(rows->measured, kAtOnce + 3 * 8);
    }
}


// A control deep in a row finds the cell of the class asked for that holds
// it; a cell of another class, or a view in no cell, finds none.
TEST(TableViewLookup, CellContainingFindsTheCellThatHoldsAControl)
{
    class CardCell : public ui::TableViewCell {
    public:
        CardCell() : TableViewCell(ui::TableViewCellStyle::Default, "card") {}
    };
    auto card = std::make_shared<CardCell>();
    auto panel = ui::View::create({0, 0, 100, 40});
    auto button = ui::Button::create(ui::ButtonType::Custom, {0, 0, 20, 20});
    panel->addSubview(button);
    card->contentView()->addSubview(panel);
    auto plainCell = ui::TableViewCell::create();
    auto inPlainCell = ui::View::create({0, 0, 10, 10});
    plainCell->contentView()->addSubview(inPlainCell);
    auto loose = ui::View::create({0, 0, 10, 10});

    EXPECT_EQ(ui::cellContaining<CardCell>(*button), card.get());
    // A cell counts as containing itself.
    EXPECT_EQ(ui::cellContaining<CardCell>(*card), card.get());
    EXPECT_EQ(ui::cellContaining(*button), card.get()) << "any cell";
    // The plain cell is not a CardCell, so the typed lookup finds nothing, while the untyped one
    // returns the plain cell.
    EXPECT_EQ(ui::cellContaining<CardCell>(*inPlainCell), nullptr);
    EXPECT_EQ(ui::cellContaining(*inPlainCell), plainCell.get());
    EXPECT_EQ(ui::cellContaining(*loose), nullptr);
}
TEST(TableViewHeights, DeletingARowDoesNotLeaveItsHeightToTheNextRow)
{
    // Heights 200, 40, 60 and 80; once row 0 goes, rows of 40, 60 and 80 sit at 0, 40 and 100, 180
    // in all.
    auto rows = std::make_shared<RowList>(std::vector<double>{200, 40, 60, 80});
    auto table = makeTable(rows);
    rows->heights.erase(rows->heights.begin());
    table->deleteRowsAtIndexPaths({IndexPath::forRow(0, 0)}, ui::TableViewRowAnimation::Fade);
    table->layoutIfNeeded();

    EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath::forRow(0, 0)), gfx::Rect(0, 0, 375, 40));
    EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath::forRow(2, 0)), gfx::Rect(0, 100, 375, 80));
    EXPECT_EQ(table->contentSize().height, 180);
    // The cell that showed the old row 1 now stands for row 0, at its new place.
    ui::TableViewCell* first = table->cellForRowAtIndexPath(IndexPath::forRow(0, 0));
    // The cell kept its old text: it was moved, not asked for again.
    EXPECT_EQ(rowText(first), "row 1");
    EXPECT_EQ(first->frame(), gfx::Rect(0, 0, 375, 40));
    // Only three rows remain, so row 3 has no cell.
    EXPECT_EQ(table->cellForRowAtIndexPath(IndexPath::forRow(3, 0)), nullptr);
}

TEST(TableViewHeights, ADeleteTheDataSourceDidNotMakeReloadsInstead)
{
    auto rows = std::make_shared<RowList>(std::vector<double>{50, 50, 50});
    auto table = makeTable(rows);
    std::vector<std::string> lines;
    fnd::LogCapture capture([&lines](const std::string& line) { lines.push_back(line); });
    // The screen forgot to remove the row from its model first.
    table->deleteRowsAtIndexPaths({IndexPath::forRow(1, 0)}, ui::TableViewRowAnimation::Fade);
    // The mismatch between the delete and the data source is reported once.
    EXPECT_EQ(lines.size(), 1u);
    table->layoutIfNeeded();
    // The table reloads from the data source, which still has three rows, all in view at 50 points
    // each.
    EXPECT_EQ(table->numberOfRowsInSection(0), 3);
    EXPECT_EQ(table->visibleCells().size(), 3u);
}

TEST(TableViewEditing, SwipeToDeleteAsksTheDataSourceAndCommitsOnConfirmation)
{
    auto rows = std::make_shared<RowList>(std::vector<double>{50, 50, 50});
    auto table = makeTable(rows);
    // Row 0 is even and not editable, so the swipe is refused and there is nothing to confirm.
    EXPECT_FALSE(ui::DriverAccess::swipeToDeleteRow(*table, IndexPath::forRow(0, 0)));
    EXPECT_FALSE(ui::DriverAccess::confirmDeletion(*table));

    ASSERT_TRUE(ui::DriverAccess::swipeToDeleteRow(*table, IndexPath::forRow(1, 0)));
    // The confirmation button belongs to the swiped row's cell and takes its title from the data
    // source.
    ui::Button* button = ui::DriverAccess::deleteConfirmationButton(*table->cellForRowAtIndexPath(IndexPath::forRow(1, 0)));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->currentTitle(), "删除会议");
    // Swiping only offers the button; nothing is committed yet.
    EXPECT_TRUE(rows->committed.empty());

    // Pressing the button calls commitEditingStyle, which removes the row from the model and then
    // from the table.
    button->sendActions(ui::ControlEvent::TouchUpInside);
    ASSERT_EQ(rows->committed.size(), 1u);
    EXPECT_EQ(rows->committed[0], IndexPath::forRow(1, 0));
    EXPECT_EQ(table->numberOfRowsInSection(0), 2);
    EXPECT_FALSE(ui::DriverAccess::rowAwaitingDeletion(*table));
}

// Taps go through a window on virtual time.
class TableViewSelection : public VirtualClockTest {};

TEST_F(TableViewSelection, ATapSelectsTheRowUnderTheFingerAndATapWhileDeletingOnlyCancels)
{
    auto rows = std::make_shared<RowList>(std::vector<double>(20, 50));
    auto window = ui::Window::create({0, 0, 375, 667});
    // The table sits 64 points down the window and is scrolled 100 points.
    auto table = makeTable(rows, {0, 64, 375, 500});
    window->addSubview(table);
    table->setContentOffset({0, 100});

    ui::DriverAccess::tap(*window, {100, 64 + 30}); // 30 points into the view, 130 into the content: row 2
    ASSERT_EQ(rows->selected.size(), 1u);
    EXPECT_EQ(rows->selected[0], IndexPath::forRow(2, 0));
    EXPECT_TRUE(table->cellForRowAtIndexPath(IndexPath::forRow(2, 0))->isSelected());
    table->deselectRowAtIndexPath(IndexPath::forRow(2, 0), true);
    // Even with animation, the cell reports itself unselected right after the call.
    EXPECT_FALSE(table->cellForRowAtIndexPath(IndexPath::forRow(2, 0))->isSelected());

    ASSERT_TRUE(ui::DriverAccess::swipeToDeleteRow(*table, IndexPath::forRow(3, 0)));
    // The same tap while row 3 awaits deletion ends the deletion and selects nothing.
    ui::DriverAccess::tap(*window, {100, 64 + 30});
    EXPECT_EQ(rows->selected.size(), 1u);
    EXPECT_FALSE(ui::DriverAccess::rowAwaitingDeletion(*table));
}

namespace {

// Looks at the table's shown cells while it is asked for a new one, as a data
// source that restyles its rows from cellForRowAtIndexPath would.
class LookingRowList : public RowList {
public:
    using RowList::RowList;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const IndexPath& indexPath) override
    {
        // Counts null entries among the shown cells, which would appear if the table asked for a
        // cell midway through swapping its shown ones.
        for (ui::TableViewCell* cell : tableView.visibleCells())
            missingCells += cell == nullptr;
        // Changes table state from within the request, as a restyling data source would.
        tableView.setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
        return RowList::cellForRowAtIndexPath(tableView, indexPath);
    }
    int missingCells = 0;
};

} // namespace

TEST(TableViewReuse, ADataSourceLookingAtShownCellsWhileScrolledSeesNoEmptySlots)
{
    auto rows = std::make_shared<LookingRowList>(std::vector<double>(50, 60));
    auto table = makeTable(rows);
    // At offset 90 rows 1 to 11 are in view, with row 1 half cut, so new cells are asked for while
    // others are shown.
    table->setContentOffset({0, 90});
    table->layoutIfNeeded();
    EXPECT_EQ(rows->missingCells, 0);
    EXPECT_EQ(rowText(table->cellForRowAtIndexPath(IndexPath::forRow(10, 0))), "row 10");
}

TEST(TableViewBackground, FillsTheVisibleBoundsBehindEverythingAndStaysWhileScrolling)
{
    auto rows = std::make_shared<RowList>(std::vector<double>(30, 60));
    auto table = makeTable(rows, {0, 64, 375, 500});
    table->setTableHeaderView(ui::View::create({0, 0, 375, 40}));
    auto empty = ui::Label::create();
    empty->setText("暂无数据");
    table->setBackgroundView(empty);
    table->layoutIfNeeded();
    // At offset 0 the bounds start at the origin, so the background covers the table's 375 by 500.
    EXPECT_EQ(empty->frame(), gfx::Rect(0, 0, 375, 500));
    // Drawn first: the rows, section views and the header view lie above it.
    EXPECT_EQ(table->subviews().front().get(), empty.get());

    struct Case { const char* name; gfx::Rect frame; double offset; };
    const Case cases[] = {
        {"scrolled down", {0, 64, 375, 500}, 700},
        {"scrolled past the top", {0, 64, 375, 500}, -80},
        {"the table grows", {0, 0, 375, 667}, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case changes the frame and the offset, and the background must follow the bounds,
        // whose origin is the content offset.
        table->setFrame(c.frame);
        table->setContentOffset({0, c.offset});
        table->layoutIfNeeded();
        EXPECT_EQ(empty->frame(), table->bounds());
        EXPECT_EQ(table->subviews().front().get(), empty.get());
    }
    table->setBackgroundView(nullptr);
    // Clearing the background view takes it out of the table.
    EXPECT_EQ(empty->superview(), nullptr);
}

namespace {

// Two cell classes of a screen; each counts its trips through the reuse queue.
template <int Kind>
class CountingCell : public ui::TableViewCell {
public:
    // The constructor is private, so cells are made through create.
    static std::shared_ptr<CountingCell> create(ui::TableViewCellStyle style, const std::string& identifier)
    {
        return std::shared_ptr<CountingCell>(new CountingCell(style, identifier));
    }
    // The table calls this as a queued cell is handed out again.
    void prepareForReuse() override { ++reuses; }
    int reuses = 0;

private:
    CountingCell(ui::TableViewCellStyle style, const std::string& identifier) : ui::TableViewCell(style, identifier) {}
};
using CardCell = CountingCell<1>;
using BannerCell = CountingCell<2>;

// Shows one given cell as its only row, so a test decides what the table queues.
class GivenCell : public ui::TableViewDataSource {
public:
    // No rows while cell is null, so a reload without a cell drops whatever was shown.
    long numberOfRowsInSection(ui::TableView&, long) override { return cell ? 1 : 0; }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const IndexPath&) override { return cell; }
    std::shared_ptr<ui::TableViewCell> cell;
};

} // namespace

TEST(TableViewReuse, TypedDequeueNeverHandsOutACellOfAnotherClass)
{
    auto table = ui::TableView::create({0, 0, 375, 600});
    // Nothing is queued yet, so a new CardCell is made with the given identifier.
    std::shared_ptr<CardCell> made = table->dequeueReusableCell<CardCell>("card");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->reuseIdentifier(), "card");

    auto source = std::make_shared<GivenCell>();
    table->setDataSource(source);
    struct Case { const char* name; std::shared_ptr<ui::TableViewCell> queued; bool reused; size_t logLines; };
    const Case cases[] = {
        {"a queued cell of the class asked for comes back", CardCell::create(ui::TableViewCellStyle::Default, "card"),
         true, 0},
        // A screen that queued two classes under one name.
        {"a queued cell of another class is let go", BannerCell::create(ui::TableViewCellStyle::Default, "card"), false,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Shown, then dropped by a reload: the table queues it.
        source->cell = c.queued;
        table->reloadData();
        table->layoutIfNeeded();
        source->cell = nullptr;
        table->reloadData();

        std::vector<std::string> lines;
        fnd::LogCapture capture([&lines](const std::string& line) { lines.push_back(line); });
        // A queued CardCell comes back with prepareForReuse called once. A BannerCell queued under
        // "card" is let go with one log line, and a fresh CardCell is made instead.
        std::shared_ptr<CardCell> cell = table->dequeueReusableCell<CardCell>("card");
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell == c.queued, c.reused);
        // reuses is counted on the returned cell, so a freshly made one shows 0.
        EXPECT_EQ(cell->reuses, c.reused ? 1 : 0);
        EXPECT_EQ(cell->reuseIdentifier(), "card");
        EXPECT_EQ(lines.size(), c.logLines);
    }
}
