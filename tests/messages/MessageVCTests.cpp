#include <algorithm>
#include <gtest/gtest.h>

#include "Core/CustomLabel.h"
#include "Graphics/TextLayout.h"
#include "Messages/MessageVC.h"
#include "Messages/xiaoxiCell.h"
#include "Messages/xiaoxiMd.h"
#include "MessagesScreenTest.h"
#include "ScreenAccess.h"
#include "UI/RefreshFooter.h"
#include "UI/RefreshHeader.h"

namespace {

constexpr const char* kAction = "/message/getMessages.json";

std::string page(int first, int count, bool lastPage, const std::string& detail = "内容")
{
    fnd::Value messages = fnd::Value::array();
    for (int index = first; index < first + count; ++index)
        messages.push_back({{"messageTitle", "标题" + std::to_string(index)}, {"messageDetail", detail},
                            {"createTime", "1773014400000"}});
    return fnd::Value{{"retCode", 0}, {"data", {{"messages", messages}}}, {"page", {{"lastPage", lastPage}}}}.dump();
}

class MessageVCTest : public MessagesScreenTest {
public:
    MessageVC& open(int32_t roleId)
    {
        signIn(user(roleId));
        screen = MessageVC::create();
        show(screen);
        driver().advance(1);
        return *screen;
    }
    std::shared_ptr<MessageVC> screen;
};

} // namespace

// The reply is read whatever its "retCode", page by page, until a further
// page says it is the last: its rows are shown too, then "没有更多了".
TEST_F(MessageVCTest, PagesThroughTheRolesMessagesUntilTheLastPage)
{
    reply(kAction, page(0, 10, false));
    open(2);
    EXPECT_EQ(screen->navigationItem().title(), "系统消息");
    EXPECT_EQ(lastEntry(kAction, "type"), "2");
    EXPECT_EQ(lastEntry(kAction, "pageNo"), "1");
    EXPECT_EQ(MessageVCTestAccess::messageCount(*screen), 10);
    EXPECT_TRUE(noAlert());

    reply(kAction, page(10, 3, true));
    ASSERT_TRUE(driver().pullUp(MessageVCTestAccess::tableView(*screen)));
    driver().advance(1);
    EXPECT_EQ(lastEntry(kAction, "pageNo"), "2");
    EXPECT_EQ(MessageVCTestAccess::messageCount(*screen), 13);
    EXPECT_EQ(MessageVCTestAccess::message(*screen, 12)->messageTitle, "标题12");
    EXPECT_TRUE(MessageVCTestAccess::tableView(*screen).refreshFooter()->hasNoMoreData());
    EXPECT_NE(driver().viewWithText("没有更多了"), nullptr);

    reply(kAction, page(0, 10, false));
    ASSERT_TRUE(driver().pullDown(MessageVCTestAccess::tableView(*screen)));
    driver().advance(1);
    EXPECT_EQ(MessageVCTestAccess::messageCount(*screen), 10) << "a pull-down shows the first page alone";
    EXPECT_EQ(MessageVCTestAccess::number(*screen), 1);
}

// Every reply is written to the log; a further page marked last also with the
// line "gengduo" before it, a first page marked last not.
TEST_F(MessageVCTest, RepliesAndTheLastFurtherPageAreLogged)
{
    auto logged = [this](const std::string& line) {
        return std::count(logLines.begin(), logLines.end(), line);
    };
    const std::string first = fnd::Value::parse(page(0, 10, true)).dump();
    const std::string last = fnd::Value::parse(page(10, 3, true)).dump();
    reply(kAction, first);
    open(1);
    EXPECT_EQ(logged(first), 1);
    EXPECT_EQ(logged("gengduo" + first), 0);

    reply(kAction, last);
    ASSERT_TRUE(driver().pullUp(MessageVCTestAccess::tableView(*screen)));
    driver().advance(1);
    EXPECT_EQ(logged(last), 1);
    EXPECT_EQ(logged("gengduo" + last), 1);
}

TEST_F(MessageVCTest, InvestorsAskForTypeOne)
{
    reply(kAction, page(0, 2, true));
    open(3);
    EXPECT_EQ(lastEntry(kAction, "type"), "1");
    EXPECT_EQ(MessageVCTestAccess::messageCount(*screen), 2);
}

// Nobody signed in: nothing is asked, and the header stops turning.
TEST_F(MessageVCTest, NobodyStoredSendsNothingAndTheHeaderStops)
{
    screen = MessageVC::create();
    show(screen);
    driver().advance(1);
    EXPECT_TRUE(sent(kAction).empty());
    EXPECT_FALSE(MessageVCTestAccess::tableView(*screen).refreshHeader()->isRefreshing());
}

// The list helper ends the pull on a transport failure, so the user can pull again.
TEST_F(MessageVCTest, TransportFailureShowsNothingAndEndsThePull)
{
    failTransport(kAction);
    open(1);
    EXPECT_EQ(MessageVCTestAccess::messageCount(*screen), 0);
    EXPECT_TRUE(noAlert());
    EXPECT_FALSE(MessageVCTestAccess::tableView(*screen).refreshHeader()->isRefreshing());
}

// The text is measured at its label's own width, so a long text is never cut,
// also in a cell that showed a short one before.
TEST_F(MessageVCTest, RowsAreAsHighAsTheirTextAtTheDetailsWidth)
{
    const std::string chinese = "这是一条很长的系统消息，用来检查卡片的高度是否足够显示全部的文字内容，不会被截断。";
    reply(kAction, page(0, 1, true, chinese + chinese + chinese));
    open(1);
    ui::TableView& table = MessageVCTestAccess::tableView(*screen);
    const double width = table.frame().width();
    const gfx::TextStyle style{gfx::Font::system(14)};
    const double textHeight = gfx::measure("岚鲸会哈" + chinese + chinese + chinese, style, width - 64, 1000).size.height;
    EXPECT_EQ(MessageVCTestAccess::heightForRowAtIndexPath(*screen, table, ui::IndexPath::forRow(0, 0)),
              textHeight + 84);
    table.layoutIfNeeded();
    auto* cell = dynamic_cast<xiaoxiCell*>(table.cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->detail().frame().height(), textHeight);
    EXPECT_GE(gfx::measure(cell->detail().text(), style, cell->detail().frame().width()).size.height, 3 * 14.0);
    EXPECT_LE(gfx::measure(cell->detail().text(), style, cell->detail().frame().width()).size.height, textHeight);
    EXPECT_NE(driver().viewWithText("2026.3.9"), nullptr);

    reply(kAction, page(0, 1, true, ""));
    ASSERT_TRUE(driver().pullDown(table));
    driver().advance(1);
    const double oneLine = gfx::measure("岚鲸会哈", style, width - 64, 1000).size.height;
    EXPECT_EQ(MessageVCTestAccess::heightForRowAtIndexPath(*screen, table, ui::IndexPath::forRow(0, 0)), oneLine + 84);
}

// A cell taken again for a shorter message sizes its text to that message,
// at the row's width, and the card's row ends 10 points below it.
TEST_F(MessageVCTest, AReusedCellTakesTheNewMessagesHeight)
{
    const std::string chinese = "这是一条很长的系统消息，用来检查卡片的高度是否足够显示全部的文字内容，不会被截断。";
    reply(kAction, page(0, 1, true, chinese + chinese));
    open(1);
    ui::TableView& table = MessageVCTestAccess::tableView(*screen);
    reply(kAction, page(0, 1, true, "短"));
    ASSERT_TRUE(driver().pullDown(table));
    driver().advance(1);
    table.layoutIfNeeded();

    auto* cell = dynamic_cast<xiaoxiCell*>(table.cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
    ASSERT_NE(cell, nullptr);
    const gfx::TextStyle style{gfx::Font::system(14)};
    const double oneLine = gfx::measure("岚鲸会哈短", style, table.frame().width() - 64, 1000).size.height;
    EXPECT_EQ(cell->detail().text(), "短");
    EXPECT_EQ(cell->detail().frame().height(), oneLine);
    EXPECT_EQ(cell->frame().height(), cell->detail().frame().maxY() + 10);
}
