#include <algorithm>
#include <gtest/gtest.h>

#include "Core/CustomLabel.h"
#include "Graphics/TextLayout.h"
#include "Messages/MessageVC.h"
#include "Messages/xiaoxiCell.h"
#include "Messages/xiaoxiMd.h"
#include "MessagesScreenTest.h"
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
    EXPECT_EQ(screen->messageCount(), 10);
    EXPECT_TRUE(noAlert());

    reply(kAction, page(10, 3, true));
    ASSERT_TRUE(driver().pullUp(screen->tableView()));
    driver().advance(1);
    EXPECT_EQ(lastEntry(kAction, "pageNo"), "2");
    EXPECT_EQ(screen->messageCount(), 13);
    EXPECT_EQ(screen->message(12)->messageTitle, "标题12");
    EXPECT_TRUE(screen->tableView().refreshFooter()->hasNoMoreData());
    EXPECT_NE(driver().viewWithText("没有更多了"), nullptr);

    reply(kAction, page(0, 10, false));
    ASSERT_TRUE(driver().pullDown(screen->tableView()));
    driver().advance(1);
    EXPECT_EQ(screen->messageCount(), 10) << "a pull-down shows the first page alone";
    EXPECT_EQ(screen->number(), 1);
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
    ASSERT_TRUE(driver().pullUp(screen->tableView()));
    driver().advance(1);
    EXPECT_EQ(logged(last), 1);
    EXPECT_EQ(logged("gengduo" + last), 1);
}

TEST_F(MessageVCTest, InvestorsAskForTypeOne)
{
    reply(kAction, page(0, 2, true));
    open(3);
    EXPECT_EQ(lastEntry(kAction, "type"), "1");
    EXPECT_EQ(screen->messageCount(), 2);
}

// Nobody signed in: nothing is asked, and the header stops turning.
TEST_F(MessageVCTest, NobodyStoredSendsNothingAndTheHeaderStops)
{
    screen = MessageVC::create();
    show(screen);
    driver().advance(1);
    EXPECT_TRUE(sent(kAction).empty());
    EXPECT_FALSE(screen->tableView().refreshHeader()->isRefreshing());
}

// The list helper ends the pull on a transport failure, so the user can pull again.
TEST_F(MessageVCTest, TransportFailureShowsNothingAndEndsThePull)
{
    failTransport(kAction);
    open(1);
    EXPECT_EQ(screen->messageCount(), 0);
    EXPECT_TRUE(noAlert());
    EXPECT_FALSE(screen->tableView().refreshHeader()->isRefreshing());
}

// The text is measured at its label's own width, so a long text is never cut,
// also in a cell that showed a short one before.
TEST_F(MessageVCTest, RowsAreAsHighAsTheirTextAtTheDetailsWidth)
{
    const std::string chinese = "这是一条很长的系统消息，用来检查卡片的高度是否足够显示全部的文字内容，不会被截断。";
    reply(kAction, page(0, 1, true, chinese + chinese + chinese));
    open(1);
    const double width = screen->tableView().frame().width();
    const gfx::TextStyle style{gfx::Font::system(14)};
    const double textHeight = gfx::measure("岚鲸会哈" + chinese + chinese + chinese, style, width - 64, 1000).size.height;
    EXPECT_EQ(screen->heightForRowAtIndexPath(screen->tableView(), ui::IndexPath::forRow(0, 0)), textHeight + 84);
    screen->tableView().layoutIfNeeded();
    auto* cell = dynamic_cast<xiaoxiCell*>(screen->tableView().cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->detail().frame().height(), textHeight);
    EXPECT_GE(gfx::measure(cell->detail().text(), style, cell->detail().frame().width()).size.height, 3 * 14.0);
    EXPECT_LE(gfx::measure(cell->detail().text(), style, cell->detail().frame().width()).size.height, textHeight);
    EXPECT_NE(driver().viewWithText("2026.3.9"), nullptr);

    reply(kAction, page(0, 1, true, ""));
    ASSERT_TRUE(driver().pullDown(screen->tableView()));
    driver().advance(1);
    const double oneLine = gfx::measure("岚鲸会哈", style, width - 64, 1000).size.height;
    EXPECT_EQ(screen->heightForRowAtIndexPath(screen->tableView(), ui::IndexPath::forRow(0, 0)), oneLine + 84);
}
