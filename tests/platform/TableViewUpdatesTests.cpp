/*
 * Tests how a table view takes in appended rows and answers queries, driven by Feed, which is both
 * data source and delegate and counts every call made to it. Feed keeps the row heights per
 * section. append grows that model and returns the index paths that are then handed to
 * insertRowsAtIndexPaths. makeTable wires the feed in and lays out once, so each test starts from
 * a measured layout. The tests zero Feed's counters after setup, so the counts show only the step
 * under test. The order is always: change the model, tell the table, then call layoutIfNeeded.
 */
#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Foundation/Log.h"
#include "UI/Label.h"
#include "UI/TableView.h"

using ui::IndexPath;

namespace {

// A paged list in sections: every question the table asks is counted.
class Feed : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    // The outer index is the section and the inner vector holds that section's row heights, so a
    // section's row count is its inner size.
    explicit Feed(std::vector<std::vector<double>> sections) : heights(std::move(sections)) {}

    long numberOfSectionsInTableView(ui::TableView&) override
    {
        // questions counts only section, row and cell requests, while measured counts row-height
        // requests, so the two can be checked apart.
        ++questions;
        return static_cast<long>(heights.size());
    }
    long numberOfRowsInSection(ui::TableView&, long section) override
    {
        ++questions;
        // The section index is used unchecked, so it must lie within heights.
        return static_cast<long>(heights[static_cast<size_t>(section)].size());
    }
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const IndexPath& indexPath) override
    {
        ++questions;
        auto cell = tableView.dequeueReusableCell<ui::TableViewCell>("row");
        // Labels each cell "section/row", for example "0/3".
        cell->textLabel().setText(std::to_string(indexPath.section) + "/" + std::to_string(indexPath.row));
        return cell;
    }
    double heightForRowAtIndexPath(ui::TableView&, const IndexPath& indexPath) override
    {
        ++measured;
        return heights[static_cast<size_t>(indexPath.section)][static_cast<size_t>(indexPath.row)];
    }
    // Every header is 20 points tall, which is the leading 20 in the expected rects and content
    // heights.
    double heightForHeaderInSection(ui::TableView&, long) override { return 20; }

    // Appends `count` rows of `height` to the model and returns their index paths.
    std::vector<IndexPath> append(long section, long count, double height)
    {
        // A reference, so push_back grows the model itself and not a copy.
        std::vector<double>& rows = heights[static_cast<size_t>(section)];
        std::vector<IndexPath> added;
        for (long i = 0; i < count; ++i) {
            // The index is taken before push_back, so appending 2 rows to a section of 2 yields
            // rows 2 and 3.
            added.push_back(IndexPath::forRow(static_cast<long>(rows.size()), section));
            rows.push_back(height);
        }
        return added;
    }

    std::vector<std::vector<double>> heights;
    int measured = 0;
    int questions = 0;
};

std::shared_ptr<ui::TableView> makeTable(const std::shared_ptr<Feed>& feed)
{
    auto table = ui::TableView::create({0, 0, 375, 600});
    table->setDataSource(feed);
    table->setDelegate(feed);
    // Lays out once so the table holds counts and heights before a test resets the counters.
    table->layoutIfNeeded();
    return table;
}

} // namespace

TEST(TableViewInsert, AppendedRowsPastTheFirstOnesAreMeasuredInViewAndTheShownCellsStay)
{
    // One section of 500 rows of 50, so content is 20 + 25000 = 25020 tall.
    auto feed = std::make_shared<Feed>(std::vector<std::vector<double>>{std::vector<double>(500, 50)});
    auto table = makeTable(feed);
    table->setContentOffset({0, 24700}); // the last rows
    table->layoutIfNeeded();
    const std::vector<ui::TableViewCell*> shown = table->visibleCells();
    // Zeroed so that only measuring after the insert is counted.
    feed->measured = 0;

    // Until they come into view the new rows count as the rows measured so far.
    table->insertRowsAtIndexPaths(feed->append(0, 20, 80), ui::TableViewRowAnimation::None);
    EXPECT_EQ(feed->measured, 0);
    EXPECT_EQ(table->numberOfRowsInSection(0), 520);
    // 26020: twenty unmeasured rows take the 50 that every measured row has, not their real 80.
    EXPECT_EQ(table->contentSize().height, 20 + 500 * 50 + 20 * 50);

    table->layoutIfNeeded();
    // At 80 each, rows 500 to 503 start at 25020, 25100, 25180 and 25260, inside the 600-point
    // view from 24700; row 504 would start at 25340.
    EXPECT_GE(feed->measured, 4); // rows 500 to 503 lie in view
    EXPECT_LT(feed->measured, 20);
    EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath::forRow(500, 0)), gfx::Rect(0, 20 + 500 * 50, 375, 80));
    std::vector<ui::TableViewCell*> after = table->visibleCells();
    // Only the leading cells are compared: cells shown before the insert must still come first, as
    // the same objects in the same order.
    after.resize(shown.size());
    EXPECT_EQ(after, shown);

    // Scrolled through, every new row has been measured.
    for (double y = 24700; y < table->contentSize().height; y += 300) {
        table->setContentOffset({0, y});
        table->layoutIfNeeded();
    }
    // Exactly 20, so no row was measured twice.
    EXPECT_EQ(feed->measured, 20);
    // 20 + 25000 + 1600 = 26620 once every new row counts at 80.
    EXPECT_EQ(table->contentSize().height, 20 + 500 * 50 + 20 * 80);
}

TEST(TableViewInsert, AppendingToAnEarlierSectionMovesTheLaterSectionsAndTheFooterDown)
{
    // Section 0 holds rows of 40 and 40, and section 1 a row of 60.
    auto feed = std::make_shared<Feed>(std::vector<std::vector<double>>{{40, 40}, {60}});
    auto table = makeTable(feed);
    auto footer = ui::View::create({0, 0, 375, 30});
    table->setTableFooterView(footer);
    table->layoutIfNeeded();
    feed->measured = 0;

    table->insertRowsAtIndexPaths(feed->append(0, 2, 25), ui::TableViewRowAnimation::None);
    table->layoutIfNeeded();
    // Only the two new rows are asked for a height; the earlier rows keep theirs.
    EXPECT_EQ(feed->measured, 2);
    // Section 0: header 20, rows 40 40 25 25; section 1: header 20, row 60.
    EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath::forRow(3, 0)), gfx::Rect(0, 20 + 80 + 25, 375, 25));
    // Section 0 ends at 20 + 80 + 50 = 150, its header taking 150 to 170, so the row spans 170 to
    // 230.
    EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath::forRow(0, 1)), gfx::Rect(0, 150 + 20, 375, 60));
    // The 30-point footer starts at 230, which makes the content 260 tall.
    EXPECT_EQ(footer->frame().y(), 230);
    EXPECT_EQ(table->contentSize().height, 260);
}

TEST(TableViewInsert, OtherInsertionsAndWrongCountsReload)
{
    struct Case {
        const char* name;
        // Changes the model and returns the rows the table is told of.
        std::vector<IndexPath> (*change)(Feed& feed);
        // How many log lines the insert must produce.
        size_t logLines;
    };
    const Case cases[] = {
        {"rows inserted at the top",
         [](Feed& feed) {
             // A correctly announced row at the top logs nothing, yet still reloads: only appends
             // are measured one by one.
             feed.heights[0].insert(feed.heights[0].begin(), 70);
             return std::vector<IndexPath>{IndexPath::forRow(0, 0)};
         },
         0},
        {"the model holds more rows than were announced",
         [](Feed& feed) {
             // The model gains rows 3 and 4 but only row 3 is announced, so the counts disagree.
             feed.append(0, 2, 70);
             return std::vector<IndexPath>{IndexPath::forRow(3, 0)};
         },
         1},
        {"the model was not changed",
         [](Feed&) { return std::vector<IndexPath>{IndexPath::forRow(3, 0)}; }, 1},
        {"a row past the end",
         [](Feed& feed) {
             feed.append(0, 1, 70);
             // The model has 4 rows, so row 5 cannot exist.
             return std::vector<IndexPath>{IndexPath::forRow(5, 0)};
         },
         1},
        {"no such section",
         [](Feed& feed) {
             feed.append(0, 1, 70);
             // The table has one section, so section 4 is unknown.
             return std::vector<IndexPath>{IndexPath::forRow(0, 4)};
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh feed and table per case, three rows of 50, so no case sees another's state.
        auto feed = std::make_shared<Feed>(std::vector<std::vector<double>>{{50, 50, 50}});
        auto table = makeTable(feed);
        std::vector<std::string> lines;
        // Made after makeTable, so only lines logged by the change, the insert and the layout are
        // collected.
        fnd::LogCapture capture([&lines](const std::string& line) { lines.push_back(line); });
        std::vector<IndexPath> told = c.change(*feed);
        feed->measured = 0;
        table->insertRowsAtIndexPaths(told, ui::TableViewRowAnimation::Automatic);
        table->layoutIfNeeded();
        EXPECT_EQ(lines.size(), c.logLines);
        // A reload asks every row again, so the table matches the model whatever it was told.
        EXPECT_EQ(feed->measured, static_cast<int>(feed->heights[0].size()));
        EXPECT_EQ(table->numberOfRowsInSection(0), static_cast<long>(feed->heights[0].size()));
        // 70 for the top insertion, 50 in the other cases.
        EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath::forRow(0, 0)).height(), feed->heights[0][0]);
    }
}

TEST(TableViewQueries, ReadTheLastLayoutWithoutAskingTheDataSource)
{
    auto feed = std::make_shared<Feed>(std::vector<std::vector<double>>{{50, 50}, {50}});
    auto table = ui::TableView::create({0, 0, 375, 600});
    table->setDataSource(feed);
    table->setDelegate(feed);
    // Nothing laid out yet: an empty table, and the data source is not asked.
    EXPECT_EQ(table->numberOfSections(), 0);
    EXPECT_EQ(feed->questions, 0);

    // After this layout the counters are zeroed, so any query that reached the data source would
    // show.
    table->layoutIfNeeded();
    feed->questions = 0;
    feed->measured = 0;
    // Queries go through a const reference, so each one used here must be a const member.
    const ui::TableView& shown = *table;
    EXPECT_EQ(shown.numberOfSections(), 2);
    EXPECT_EQ(shown.numberOfRowsInSection(0), 2);
    // Section 0 ends at 20 + 100 = 120 and its header takes 120 to 140, so the row spans 140 to
    // 190.
    EXPECT_EQ(shown.rectForRowAtIndexPath(IndexPath::forRow(0, 1)), gfx::Rect(0, 20 + 100 + 20, 375, 50));
    // y = 145 lies within that 140 to 190 row.
    EXPECT_EQ(shown.indexPathForRowAtPoint({10, 145}), IndexPath::forRow(0, 1));
    // All three rows fit in the 600-point view.
    ASSERT_EQ(shown.visibleCells().size(), 3u);
    EXPECT_EQ(shown.indexPathsForVisibleRows().back(), IndexPath::forRow(0, 1));
    EXPECT_EQ(shown.indexPathForCell(*shown.cellForRowAtIndexPath(IndexPath::forRow(1, 0))), IndexPath::forRow(1, 0));
    EXPECT_EQ(feed->questions, 0);
    EXPECT_EQ(feed->measured, 0);
}
