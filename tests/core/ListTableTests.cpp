#include <functional>
#include <gtest/gtest.h>

#include "Core/ListTable.h"
#include "Core/NetworkRequest.h"
#include "Core/ZVUser.h"
#include "Host/Driver.h"
#include "Net/HttpResult.h"
#include "Net/HttpTransport.h"
#include "UI/Label.h"
#include "UI/RefreshHeader.h"
#include "UI/TableView.h"
#include "UI/TableViewCell.h"
#include "support/RequestDecoder.h"
#include "support/SampleListScreen.h"
#include "support/ScreenTest.h"
#include "support/ScriptedTransport.h"

namespace {

using Ids = std::vector<std::string>;

std::string page(const Ids& ids)
{
    fnd::Value rows = fnd::Value::array();
    for (const std::string& id : ids)
        rows.push_back({{"id", id}});
    return fnd::Value {{"retCode", 1}, {"data", {{"rows", rows}}}}.dump();
}

class ListTableTest : public ScreenTest {
public:
    void open()
    {
        signIn(user(1));
        screen = SampleListScreen::create({.itemsPath = {"data", "rows"}});
        show(screen);
    }
    ui::TableView& table() const { return *screen->table; }
    // The rows the list holds whose cells show them.
    Ids shownRows()
    {
        driver().drain();
        Ids shown;
        for (const std::string& id : screen->ids())
            if (driver().viewWithText("row " + id))
                shown.push_back("row " + id);
        return shown;
    }
    bool emptyShown()
    {
        ui::View* text = driver().viewWithText("空空如也");
        return text && driver().isVisible(*text);
    }
    void pull(bool down)
    {
        ASSERT_TRUE(down ? driver().pullDown(table()) : driver().pullUp(table()));
        driver().advance(1);
    }

    std::shared_ptr<SampleListScreen> screen;
};

// A cell that stands taller the further down its row is.
class SteppedCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "stepped";
    static std::shared_ptr<SteppedCell> create(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    {
        return std::shared_ptr<SteppedCell>(new SteppedCell(style, reuseIdentifier));
    }
    void standFor(long row) { bar->setFrame({0, 0, 10, 20 + 10 * static_cast<double>(row)}); }

    std::shared_ptr<ui::View> bar = ui::View::create();

protected:
    SteppedCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
        : ui::TableViewCell(style, reuseIdentifier)
    {
        contentView()->addSubview(bar);
        setupAutoHeight(*bar, 0);
    }
};

} // namespace

// A screen that only describes its list gets a table that pages, shows its
// rows through its cells, and its empty view while there are none.
TEST_F(ListTableTest, DescribedListPagesShowsRowsAndItsEmptyView)
{
    open();
    EXPECT_EQ(host::Driver::frameInWindow(table()).minY(), 64) << "below the navigation bar";
    EXPECT_EQ(table().separatorStyle(), ui::TableViewCellSeparatorStyle::None);

    reply(SampleListScreen::kAction, page({}));
    pull(true);
    EXPECT_TRUE(emptyShown());
    EXPECT_TRUE(shownRows().empty());

    reply(SampleListScreen::kAction, page({"a", "b"}));
    pull(true);
    EXPECT_FALSE(emptyShown());
    EXPECT_EQ(shownRows(), (Ids {"row a", "row b"}));

    reply(SampleListScreen::kAction, page({"c"}));
    pull(false);
    EXPECT_EQ(shownRows(), (Ids {"row a", "row b", "row c"}));
    EXPECT_EQ(lastEntry(SampleListScreen::kAction, "pageNo"), "2");
}

// A load that brings nothing a person can read leaves an empty list saying
// why, a load the application made by itself too (which shows no toast), and
// its indicator ends: no answer, a reply too large to read, another status,
// a time-out, a body that is no JSON, a refusal without words. The next
// request takes the line away; a list holding rows keeps them and shows none.
TEST_F(ListTableTest, AnEmptyListSaysWhyNothingCame)
{
    constexpr const char* kFailureLine = "网络连接失败，下拉刷新重试";
    struct Case {
        const char* name;
        std::function<void(ListTableTest&)> fail;
    };
    const Case cases[] = {
        {"no connection", [](ListTableTest& t) { t.failTransport(SampleListScreen::kAction); }},
        {"a reply too large",
         [](ListTableTest& t) {
             t.host.transport().on(actionIs(SampleListScreen::kAction), [](const ScriptedTransport::Request&) {
                 return net::HttpResult::tooLarge(200, net::HttpTransport::kMaximumReplyBytes);
             });
         }},
        {"status 502", [](ListTableTest& t) { t.reply(SampleListScreen::kAction, "<html>Bad Gateway</html>", 502); }},
        {"no answer in time", [](ListTableTest& t) { t.holdReplies(); }},
        {"a body that is no JSON", [](ListTableTest& t) { t.reply(SampleListScreen::kAction, "<html>维护中</html>"); }},
        {"a refusal without words", [](ListTableTest& t) { t.reply(SampleListScreen::kAction, R"({"retCode":0})"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        c.fail(*this);
        screen->list->beginRefreshing();
        driver().advance(NetworkRequest::requestTimeout() + 1);
        ui::View* line = driver().viewWithText(kFailureLine);
        ASSERT_NE(line, nullptr);
        EXPECT_TRUE(driver().isVisible(*line));
        EXPECT_FALSE(emptyShown()) << "an empty list is not what came";
        EXPECT_FALSE(table().refreshHeader()->isRefreshing());
        EXPECT_EQ(driver().viewWithText("网络连接失败，请稍后重试"), nullptr) << "nobody tapped: no toast";
        EXPECT_TRUE(noAlert());

        host.transport().releaseAllHeld();
        holdReplies(false);
        reply(SampleListScreen::kAction, page({"a"}));
        pull(true);
        EXPECT_EQ(shownRows(), (Ids {"row a"}));
        EXPECT_EQ(driver().viewWithText(kFailureLine), nullptr);

        c.fail(*this);
        screen->list->beginRefreshing();
        driver().advance(NetworkRequest::requestTimeout() + 1);
        EXPECT_EQ(shownRows(), (Ids {"row a"})) << "the rows shown stay";
        EXPECT_EQ(driver().viewWithText(kFailureLine), nullptr);
        host.transport().releaseAllHeld();
        holdReplies(false);
        driver().advance(1);
    }
}

// A refusal in the server's words is told by its alert, and an empty list
// that got it shows neither the failure line nor its empty view.
TEST_F(ListTableTest, ARefusalInWordsIsToldByItsAlertOnly)
{
    open();
    reply(SampleListScreen::kAction, R"({"retCode":0,"msg":"请先完成认证"})");
    screen->list->beginRefreshing();
    driver().advance(1);
    EXPECT_TRUE(alertShows("提示", "请先完成认证", {"确定"}));
    EXPECT_EQ(driver().viewWithText("网络连接失败，下拉刷新重试"), nullptr);
    EXPECT_FALSE(emptyShown());
}

// The empty view is the one kind: the picture above the text, in the middle of the table.
TEST_F(ListTableTest, EmptyViewCentresItsPictureAndText)
{
    open();
    reply(SampleListScreen::kAction, page({}));
    pull(true);
    ui::View* text = driver().viewWithText("空空如也");
    ASSERT_NE(text, nullptr);
    const gfx::Rect tableFrame = host::Driver::frameInWindow(table());
    const gfx::Rect textFrame = host::Driver::frameInWindow(*text);
    EXPECT_DOUBLE_EQ(textFrame.midX(), tableFrame.midX());
    EXPECT_GT(textFrame.minY(), tableFrame.midY()) << "the picture takes the upper half of the column";
    EXPECT_LT(textFrame.maxY(), tableFrame.maxY());
}

// A row swiped away leaves by its id, and the last one brings the empty view back.
TEST_F(ListTableTest, SwipedRowsLeaveByIdUntilTheEmptyViewShows)
{
    open();
    reply(SampleListScreen::kAction, page({"a", "b"}));
    pull(true);
    ASSERT_EQ(shownRows(), (Ids {"row a", "row b"}));

    for (const Ids& left : {Ids {"row b"}, Ids {}}) {
        ASSERT_TRUE(driver().swipeToDelete(table(), ui::IndexPath::forRow(0, 0)));
        driver().advance(1);
        EXPECT_EQ(shownRows(), left);
    }
    EXPECT_TRUE(emptyShown());
    EXPECT_FALSE(screen->rows->removeId("a")) << "a removed row is not found again";
}

// A row is measured with the row its cell is shown for, so a cell that stands
// taller further down gets a row as tall as it stands, in every row.
TEST_F(ListTableTest, EachRowIsAsTallAsItsCellStandsForThatRow)
{
    signIn(user(1));
    auto owner = ui::ViewController::create();
    show(owner);
    auto rows = ListTable<SampleListScreen::Item>::create(*owner, *owner->view(), {
        .rules = {.itemsPath = {"data", "rows"}},
        .send = [](const PagedListCore::Request& request, replyBlock block) {
            ZVUser::getCollectionquertyWithpageNo(request.page, std::move(block));
        },
        .cells = ListCells<SampleListScreen::Item>::of<SteppedCell>(
            [](SteppedCell& cell, const auto&, long row) { cell.standFor(row); }),
    });
    reply(SampleListScreen::kAction, page({"a", "b", "c"}));
    rows->list().loadFirstPage();
    driver().drain();
    rows->table().layoutIfNeeded();

    ASSERT_EQ(rows->count(), 3);
    for (long row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        const ui::IndexPath path = ui::IndexPath::forRow(row, 0);
        auto* cell = dynamic_cast<SteppedCell*>(rows->table().cellForRowAtIndexPath(path));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(rows->table().rectForRowAtIndexPath(path).height(), cell->bar->frame().maxY());
    }
}
