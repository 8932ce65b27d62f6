/*
 * Tests where a paged list reads its rows into models. A screen puts a ListTable of NotedRow over
 * page requests sent through ZVUser. Each NotedRow fill bumps one of two static counters, chosen
 * by the thread it runs on. The fixture resets both counters and the main-thread id before each
 * test, so counts cover one screen only. The last test drives a replyBlock by itself, with and
 * without calling prepare first.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include "Core/ListTable.h"
#include "Core/ZVUser.h"
#include "UI/Label.h"
#include "UI/TableView.h"
#include "UI/ViewController.h"
#include "support/FrameMeter.h"
#include "support/SampleListScreen.h"
#include "support/ScreenTest.h"

// Where a page's rows are read into their models: off the main thread when
// the reply comes from the API client, on it when a reply path is called
// without its preparation; either way once per row.
namespace {

constexpr long kManyRows = 10000;

// A row model that notes the thread it was filled on.
struct NotedRow {
    // Shared by every row; SetUp zeroes both counters so one test's fills never leak into the
    // next.
    static inline std::atomic<long> filledOnMainThread {0};
    static inline std::atomic<long> filledElsewhere {0};
    // A default-constructed std::thread::id matches no thread, so if SetUp did not set this, every
    // fill would count as elsewhere.
    static inline std::thread::id mainThread;

    std::string id;
    void setValuesForKeysWithDictionary(const fnd::Value& row)
    {
        id = fnd::displayText(fnd::at(row, "id"));
        ++(std::this_thread::get_id() == mainThread ? filledOnMainThread : filledElsewhere);
    }
};

class NotedListScreen : public ui::ViewController {
public:
    static std::shared_ptr<NotedListScreen> create() { return std::shared_ptr<NotedListScreen>(new NotedListScreen()); }
    std::shared_ptr<ListTable<NotedRow>> rows;

protected:
    void viewDidLoad() override
    {
        setEdgesForExtendedLayout(ui::RectEdgeNone);
        // Rows come from the reply's data.rows array; send forwards the list's requested page
        // number to ZVUser.
        rows = ListTable<NotedRow>::create(*this, *view(), {
            .rules = {.itemsPath = {"data", "rows"}},
            .send = [](const PagedListCore::Request& request, replyBlock block) {
                ZVUser::getCollectionquertyWithpageNo(request.page, std::move(block));
            },
            .cells = ListCells<NotedRow>::of<SampleListScreen::RowCell>(
                [](SampleListScreen::RowCell& cell, const std::shared_ptr<NotedRow>& row, long) {
                    // A null row gives an empty label rather than a dereference.
                    cell.textLabel().setText(row ? "row " + row->id : "");
                }),
        });
    }
};

// For example, pageOf(3) gives ids r0, r1, r2 under data.rows, with lastPage false so the list
// expects more pages.
std::string pageOf(long rows)
{
    fnd::Value items = fnd::Value::array();
    for (long index = 0; index < rows; ++index)
        items.push_back({{"id", "r" + std::to_string(index)}});
    return fnd::Value {{"retCode", 1}, {"data", {{"rows", items}}}, {"page", {{"lastPage", false}}}}.dump();
}

class PagedListReadingTest : public ScreenTest {
public:
    void SetUp() override
    {
        NotedRow::mainThread = std::this_thread::get_id();
        NotedRow::filledOnMainThread = 0;
        NotedRow::filledElsewhere = 0;
        signIn(user(1));
    }
};

} // namespace

TEST_F(PagedListReadingTest, PageOfTenThousandRowsIsReadOffTheMainThreadAndShowsItsFirstRows)
{
    // Background queues on a thread of their own, as in the application.
    FrameMeter frames;
    frames.excludeBackgroundTasks(true);
    reply(SampleListScreen::kAction, pageOf(kManyRows));
    auto screen = NotedListScreen::create();
    show(screen);
    screen->rows->list().loadFirstPage();
    driver().advance(1);

    EXPECT_EQ(screen->rows->count(), kManyRows);
    EXPECT_EQ(NotedRow::filledElsewhere.load(), kManyRows);
    EXPECT_EQ(NotedRow::filledOnMainThread.load(), 0);
    EXPECT_NE(driver().viewWithText("row r0"), nullptr);
    // The last row exists in the model but has no view, because cells are made only for rows near
    // the screen.
    EXPECT_EQ(driver().viewWithText("row r9999"), nullptr);
    // Only the rows near the screen have cells.
    EXPECT_LT(screen->rows->table().visibleCells().size(), 40u);
}

TEST_F(PagedListReadingTest, EachRowIsReadOnce)
{
    reply(SampleListScreen::kAction, pageOf(3));
    auto screen = NotedListScreen::create();
    show(screen);
    screen->rows->list().loadFirstPage();
    driver().advance(1);
    EXPECT_EQ(screen->rows->count(), 3);
    // The sum is 3 whichever thread did the work; reading a row twice would make it 6.
    EXPECT_EQ(NotedRow::filledOnMainThread.load() + NotedRow::filledElsewhere.load(), 3);
}

TEST(ReplyBlockPreparation, RunsOnceBeforeTheReplyPathWhereverItRuns)
{
    struct Case {
        const char* name;
        bool preparedFirst;
    };
    for (const Case& c : {Case {"prepared by the API client", true}, Case {"prepared by the reply path", false}}) {
        SCOPED_TRACE(c.name);
        int prepared = 0;
        // -1 marks a reply path that never ran.
        int preparedWhenReplied = -1;
        replyBlock block([&](const fnd::Value&) { preparedWhenReplied = prepared; });
        block.setPreparation([&](const fnd::Value& reply) { prepared += fnd::intValue(fnd::at(reply, "n")); });
        const fnd::Value reply {{"n", 1}};
        // When prepared first, block(reply) must skip preparing again, keeping prepared at 1;
        // otherwise block prepares before its reply path runs, so that path also sees 1.
        if (c.preparedFirst)
            block.prepare(reply);
        block(reply);
        EXPECT_EQ(prepared, 1);
        EXPECT_EQ(preparedWhenReplied, 1);
    }
}
