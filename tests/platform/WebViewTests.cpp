#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Foundation/Clock.h"
#include "Foundation/DispatchQueue.h"
#include "Foundation/Log.h"
#include "Foundation/RunLoop.h"
#include "Net/ImageLoader.h"
#include "UI/DriverAccess.h"
#include "UI/ImageView.h"
#include "UI/Label.h"
#include "UI/ScrollView.h"
#include "UI/WebView.h"
#include "UI/Window.h"
#include "platform/NestedPages.h"
#include "platform/TestFolder.h"
#include "support/FrameMeter.h"
#include "support/HeldBackgroundTasks.h"
#include "support/ProcessFigures.h"
#include "support/RepeatedText.h"
#include "support/ScriptedFetcher.h"

namespace {

class WebViewTest : public ::testing::Test, public ui::WebViewDelegate {
protected:
    void SetUp() override
    {
        fnd::Clock::install(clock);
        fnd::DispatchQueue::setRunsInline(true); // pictures decode on the main loop, in turn
        net::Fetcher::install(fetcher);
        net::ImageLoader::shared().clearMemory();
    }
    void TearDown() override
    {
        clock->drain();
        net::ImageLoader::shared().clearMemory();
        net::Fetcher::install(nullptr);
        fnd::DispatchQueue::setRunsInline(false);
        fnd::Clock::install(nullptr);
    }

    void webViewDidFinishLoad(ui::WebView& webView) override { events.push_back("finish " + webView.url()); }
    void didFailLoadWithError(ui::WebView& webView, const std::string&) override { events.push_back("fail " + webView.url()); }

    TestFolder folder; // the pictures' disk cache
    fnd::LogCapture quiet{[](const std::string&) {}};
    std::shared_ptr<fnd::VirtualClock> clock = std::make_shared<fnd::VirtualClock>();
    std::shared_ptr<ScriptedFetcher> fetcher = std::make_shared<ScriptedFetcher>();
    std::vector<std::string> events;
};

// The test fixture is its own delegate; the web view holds it weakly.
std::shared_ptr<ui::WebViewDelegate> unowned(ui::WebViewDelegate* delegate)
{
    return std::shared_ptr<ui::WebViewDelegate>(delegate, [](ui::WebViewDelegate*) {});
}

} // namespace

TEST_F(WebViewTest, LoadsThroughTheFetcherAndTellsTheDelegate)
{
    fetcher->onBody("http://api.test/user/about.htm", "<h1>关于我们</h1><p>岚鲸</p>");
    fetcher->on("http://api.test/missing.htm", net::HttpResult::fromStatus(404, "<p>not found</p>"));
    auto delegate = unowned(this);
    auto webView = ui::WebView::create({0, 0, 375, 667});
    webView->setDelegate(delegate);

    webView->loadRequest("http://api.test/user/about.htm");
    EXPECT_EQ(webView->url(), "http://api.test/user/about.htm");
    EXPECT_TRUE(webView->isLoading());
    clock->drain();
    EXPECT_EQ(webView->pageText(), "关于我们\n岚鲸");

    webView->loadRequest("http://api.test/missing.htm");
    clock->drain();
    EXPECT_EQ(webView->pageText(), "");
    webView->loadRequest("地址 有空格");
    clock->drain();
    EXPECT_EQ(fetcher->requests().size(), 2u);
    EXPECT_EQ(events, (std::vector<std::string>{"finish http://api.test/user/about.htm", "fail http://api.test/missing.htm",
                                                "fail 地址 有空格"}));
}

// A reply far past any page (a gigabyte, say) fails the load as soon as its
// length is known, unread, and the view stays empty.
TEST_F(WebViewTest, AReplyPastThePageCapFailsTheLoadUnread)
{
    fetcher->onStatedLength("http://api.test/huge.htm", uint64_t{1} << 30);
    auto delegate = unowned(this);
    auto webView = ui::WebView::create({0, 0, 375, 667});
    webView->setDelegate(delegate);

    webView->loadRequest("http://api.test/huge.htm");
    clock->drain();
    EXPECT_EQ(events, std::vector<std::string>{"fail http://api.test/huge.htm"});
    EXPECT_FALSE(webView->isLoading());
    EXPECT_EQ(webView->pageText(), "");
}

TEST_F(WebViewTest, ANewLoadDropsTheReplyOfTheOldOne)
{
    fetcher->onBody("http://api.test/a.htm", "old page");
    fetcher->onBody("http://api.test/b.htm", "new page");
    fetcher->setHoldsReplies(true);
    auto delegate = unowned(this);
    auto webView = ui::WebView::create({0, 0, 375, 667});
    webView->setDelegate(delegate);
    webView->loadRequest("http://api.test/a.htm");
    webView->loadRequest("http://api.test/b.htm");
    fetcher->releaseHeld("http://api.test/b.htm");
    clock->drain();
    fetcher->releaseAllHeld();
    clock->drain();
    EXPECT_EQ(webView->pageText(), "new page");
    EXPECT_EQ(events, std::vector<std::string>{"finish http://api.test/b.htm"});
}

// A page is read into its blocks by a background task, both from memory and
// from an address; a load replaced meanwhile is dropped when its blocks come.
TEST_F(WebViewTest, APageIsReadOffTheMainThreadAndAStaleOneIsDropped)
{
    fetcher->onBody("http://api.test/user/about.htm", "<h1>关于我们</h1>");
    auto delegate = unowned(this);
    auto webView = ui::WebView::create({0, 0, 375, 667});
    webView->setDelegate(delegate);
    std::vector<std::function<void()>> held;
    {
        HeldBackgroundTasks holding(held);
        webView->loadHTMLString("<p>旧计划书</p>", "file:///plans/old.html");
        clock->drain();
        EXPECT_EQ(held.size(), 1u);
        EXPECT_TRUE(webView->isLoading());
        webView->loadRequest("http://api.test/user/about.htm");
        clock->drain();
        EXPECT_EQ(held.size(), 2u) << "the fetched page is read in the background too";
        EXPECT_EQ(webView->pageText(), "");
        EXPECT_TRUE(events.empty());
    }
    for (const auto& task : held)
        task();
    clock->drain();
    EXPECT_EQ(webView->pageText(), "关于我们");
    EXPECT_EQ(events, std::vector<std::string>{"finish http://api.test/user/about.htm"});
}

// Pages of deeply nested tags, the hostile pages, and a long page of plain
// words, open in the view and show their words, their blocks read in the
// background: the main thread's part of each load stays within a small
// multiple of an ordinary page's (before, the words alone took the main
// thread hundreds of times as long, the nested and hostile pages ended the
// process or parsed for minutes, and a link left open in every paragraph
// took hundreds of megabytes), and memory grows little.
TEST_F(WebViewTest, DeepLongAndHostilePagesOpenWithoutHoldingUpTheMainThread)
{
    const std::string ordinary = "<h1>用户协议</h1>" + repeated("<h2>条款</h2><p>请妥善保管账号与密码。</p><ul><li>甲</li><li>乙</li></ul>", 10);
    std::vector<NestedPage> pages = nestedPages();
    for (NestedPage& page : flatPages())
        pages.push_back(std::move(page));
    for (NestedPage& page : hostilePages())
        pages.push_back(std::move(page));
    pages.push_back({"4 MB of plain words", filledTo("投资人 可以 查看 项目 ", kNearlyFourMegabytes) + kDeepestWords});
    auto webView = ui::WebView::create({0, 0, 375, 667});
    FrameMeter frames;
    frames.excludeBackgroundTasks(true);
    const auto load = [&](const std::string& html) {
        frames.restart();
        webView->loadHTMLString(html, "file:///plans/page.html");
        clock->drain();
        webView->layoutIfNeeded();
        frames.endWork("shown");
        return frames.totalMilliseconds();
    };
    double ordinaryMs = 1e9;
    for (int round = 0; round < 3; ++round)
        ordinaryMs = std::min(ordinaryMs, load(ordinary));
    ASSERT_NE(webView->pageText().find("请妥善保管账号与密码。"), std::string::npos);
    const double bound = std::max(60 * ordinaryMs, 30.0);
    for (const NestedPage& page : pages) {
        SCOPED_TRACE(page.name);
        const processFigures::PeakGrowth memory;
        double ms = load(page.html);
        EXPECT_FALSE(webView->isLoading());
        EXPECT_NE(webView->pageText().find(kDeepestWords), std::string::npos);
        if (kJudgesPeakMemory) {
            EXPECT_LT(memory.megabytes(), 64);
        }
        // A busy machine can take the processor from one load; three tries,
        // as the hostile run's frames have.
        for (int retry = 0; retry < 2 && ms >= bound; ++retry)
            ms = std::min(ms, load(page.html));
        EXPECT_LT(ms, bound) << "an ordinary page's load takes " << ordinaryMs << " ms";
    }
}

namespace {

// The label of the web view that shows `text`, or nullptr.
ui::Label* labelShowing(ui::WebView& webView, const std::string& text)
{
    for (const auto& view : webView.scrollView().subviews())
        if (auto* label = dynamic_cast<ui::Label*>(view.get()); label && label->text() == text)
            return label;
    return nullptr;
}

} // namespace

// A flat page of very many paragraphs makes a bounded number of views, its
// blocks getting labels only near the part scrolled to (it made a label for
// every paragraph), and its last words are reached by scrolling to its end.
TEST_F(WebViewTest, AFlatPageOfVeryManyBlocksMakesFewViewsAndReadsToItsEnd)
{
    auto webView = ui::WebView::create({0, 0, 375, 667});
    const size_t mostViews = 2 * ui::WebView::kMostShownPieces;
    for (const NestedPage& page : flatPages()) {
        SCOPED_TRACE(page.name);
        webView->loadHTMLString(page.html, "file:///plans/page.html");
        clock->drain();
        webView->layoutIfNeeded();
        ui::ScrollView& scrollView = webView->scrollView();
        EXPECT_LE(scrollView.subviews().size(), mostViews);
        EXPECT_NE(labelShowing(*webView, "第一段落"), nullptr);
        // Heights are estimated until measured, so the end moves a little as it comes near.
        double end = -1;
        for (int jump = 0; jump < 10 && end != scrollView.contentSize().height; ++jump) {
            end = scrollView.contentSize().height;
            scrollView.setContentOffset({0, end - scrollView.bounds().height()});
            webView->layoutIfNeeded();
        }
        EXPECT_LE(scrollView.subviews().size(), mostViews);
        const ui::Label* lastShown = nullptr;
        for (const auto& view : scrollView.subviews())
            if (auto* label = dynamic_cast<ui::Label*>(view.get()); label && label->text().ends_with(kDeepestWords))
                lastShown = label;
        ASSERT_NE(lastShown, nullptr);
        EXPECT_LE(lastShown->frame().maxY(), scrollView.contentSize().height);
        EXPECT_GT(lastShown->frame().maxY(), scrollView.contentOffset().y);
    }
}

TEST_F(WebViewTest, HeadingsStandOutAndBlocksAreSpacedAndListsIndented)
{
    fetcher->onBody("http://api.test/user/registerAgreement.htm",
                    "<h1>用户协议</h1><p>欢迎使用。</p><h2>一、账号</h2><p>请勿转告验证码。</p><ul><li>条目甲</li><li>条目乙</li></ul>");
    auto webView = ui::WebView::create({0, 0, 375, 603});
    webView->loadRequest("http://api.test/user/registerAgreement.htm");
    clock->drain();
    webView->layoutIfNeeded();

    const char* order[] = {"用户协议", "欢迎使用。", "一、账号", "请勿转告验证码。", "条目甲", "条目乙"};
    std::vector<ui::Label*> labels;
    for (const char* text : order) {
        labels.push_back(labelShowing(*webView, text));
        ASSERT_NE(labels.back(), nullptr) << text;
    }
    for (size_t index = 1; index < labels.size(); ++index) {
        SCOPED_TRACE(order[index]);
        EXPECT_GT(labels[index]->frame().minY(), labels[index - 1]->frame().maxY()) << "space above each block";
    }
    ui::Label& title = *labels[0];
    ui::Label& section = *labels[2];
    ui::Label& body = *labels[1];
    EXPECT_TRUE(title.font().bold);
    EXPECT_TRUE(section.font().bold);
    EXPECT_FALSE(body.font().bold);
    EXPECT_GT(title.font().size, section.font().size);
    EXPECT_GT(section.font().size, body.font().size);
    // More room before a section's heading than between its lines of body text.
    EXPECT_GT(section.frame().minY() - body.frame().maxY(), labels[5]->frame().minY() - labels[4]->frame().maxY());

    ui::Label& item = *labels[4];
    EXPECT_GT(item.frame().minX(), body.frame().minX());
    ui::Label* bullet = labelShowing(*webView, "\u2022");
    ASSERT_NE(bullet, nullptr);
    EXPECT_LE(bullet->frame().maxX(), item.frame().minX());
    EXPECT_EQ(bullet->frame().minY(), item.frame().minY());
    EXPECT_GE(webView->scrollView().contentSize().height, labels.back()->frame().maxY());
    EXPECT_EQ(webView->pageText(), "用户协议\n欢迎使用。\n一、账号\n请勿转告验证码。\n\u2022 条目甲\n\u2022 条目乙");
}

// Each level of list moves in, but however deep the list its text keeps half
// the page's width (it was pushed off the page's edge).
TEST_F(WebViewTest, ADeeplyNestedListKeepsItsTextOnThePage)
{
    auto webView = ui::WebView::create({0, 0, 375, 603});
    webView->loadHTMLString("<ul><li>一层<ul><li>二层" + repeated("<ul><li>", 40) + "最深处", "file:///plans/list.html");
    clock->drain();
    webView->layoutIfNeeded();

    ui::Label* outer = labelShowing(*webView, "一层");
    ui::Label* second = labelShowing(*webView, "二层");
    ui::Label* deepest = labelShowing(*webView, "最深处");
    ASSERT_TRUE(outer && second && deepest);
    EXPECT_GT(second->frame().minX(), outer->frame().minX());
    EXPECT_GE(deepest->frame().width(), webView->bounds().width() / 2 - 12);
    EXPECT_LE(deepest->frame().maxX(), webView->bounds().width());
}

// A page held in memory shows like a fetched one, reported after the call,
// and a later load drops it.
TEST_F(WebViewTest, APageFromMemoryShowsAfterTheCallAndALaterLoadDropsIt)
{
    fetcher->onBody("http://api.test/b.htm", "new page");
    auto delegate = unowned(this);
    auto webView = ui::WebView::create({0, 0, 375, 667});
    webView->setDelegate(delegate);
    webView->loadHTMLString("<h1>商业计划书</h1><p>云栖智算</p>", "file:///plans/7Alpha.html");
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(webView->isLoading());
    clock->drain();
    EXPECT_EQ(webView->pageText(), "商业计划书\n云栖智算");
    EXPECT_FALSE(webView->isLoading());

    webView->loadHTMLString("<p>old</p>", "file:///plans/old.html");
    webView->loadRequest("http://api.test/b.htm");
    clock->drain();
    EXPECT_EQ(webView->pageText(), "new page");
    EXPECT_EQ(events, (std::vector<std::string>{"finish file:///plans/7Alpha.html", "finish http://api.test/b.htm"}));
    EXPECT_TRUE(fetcher->requests().size() == 1u);
}

namespace {

std::string drawing(int width, int height)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) + "\" height=\"" +
           std::to_string(height) + "\"><rect width=\"100%\" height=\"100%\" fill=\"#4a90d9\"/></svg>";
}

} // namespace

// Pictures load, once laid out near the part shown, from their addresses
// resolved against the page's, show at their own size or narrowed to the
// page's width, and one that cannot load takes no room and keeps no view;
// the page's text does not change.
TEST_F(WebViewTest, PicturesLoadFromResolvedAddressesAndFitThePage)
{
    fetcher->onBody("http://api.test/navi/?dest=1",
                    "<p>前</p><img src=\"small.svg\"><img src=\"/wide.svg\"><img src=\"/missing.png\"><p>后</p>");
    fetcher->onBody("http://api.test/navi/small.svg", drawing(200, 100));
    fetcher->onBody("http://api.test/wide.svg", drawing(700, 350));
    fetcher->on("http://api.test/missing.png", net::HttpResult::fromStatus(404, ""));
    auto webView = ui::WebView::create({0, 0, 375, 603});
    webView->loadRequest("http://api.test/navi/?dest=1");
    clock->drain();
    webView->layoutIfNeeded();
    clock->drain();
    webView->layoutIfNeeded();

    std::vector<ui::ImageView*> pictures;
    for (const auto& view : webView->scrollView().subviews())
        if (auto* picture = dynamic_cast<ui::ImageView*>(view.get()))
            pictures.push_back(picture);
    ASSERT_EQ(pictures.size(), 2u);
    ui::Label* before = labelShowing(*webView, "前");
    ui::Label* after = labelShowing(*webView, "后");
    ASSERT_TRUE(before && after);
    const gfx::Rect small = pictures[0]->frame();
    const gfx::Rect wide = pictures[1]->frame();
    EXPECT_EQ(small.size, (gfx::Size{200, 100}));
    EXPECT_EQ(wide.minX(), before->frame().minX());
    EXPECT_DOUBLE_EQ(wide.width(), before->frame().width()) << "as wide as the page's text";
    EXPECT_DOUBLE_EQ(wide.height(), wide.width() / 2);
    EXPECT_GT(small.minY(), before->frame().maxY());
    EXPECT_GT(wide.minY(), small.maxY());
    EXPECT_DOUBLE_EQ(after->frame().minY() - wide.maxY(), small.minY() - before->frame().maxY())
        << "the missing picture leaves no gap";
    EXPECT_GE(webView->scrollView().contentSize().height, after->frame().maxY());
    EXPECT_EQ(webView->pageText(), "前\n后");
}

namespace {

// Scrolls `webView` to the end of its page; heights are guessed until
// measured, so the end moves a little as it comes near.
void scrollToEnd(ui::WebView& webView)
{
    ui::ScrollView& scrollView = webView.scrollView();
    double end = -1;
    for (int jump = 0; jump < 10 && end != scrollView.contentSize().height; ++jump) {
        end = scrollView.contentSize().height;
        scrollView.setContentOffset({0, end - scrollView.bounds().height()});
        webView.layoutIfNeeded();
    }
}

double gapBetween(ui::WebView& webView, const std::string& above, const std::string& below)
{
    ui::Label* upper = labelShowing(webView, above);
    ui::Label* lower = labelShowing(webView, below);
    if (!upper || !lower) {
        ADD_FAILURE() << "no label of '" << above << "' and '" << below << "'";
        return -1;
    }
    return lower->frame().minY() - upper->frame().maxY();
}

} // namespace

// A business plan of 312 paragraphs shows its heading, picture and list past
// its 300th block as a short plan does, with the same room between blocks
// (past block 300 the heading showed as body text, the picture not at all,
// and where two gathered pieces met a blank line was missing).
TEST_F(WebViewTest, ALongPlanShowsItsHeadingsPicturesAndSpacingToItsEnd)
{
    std::string plan = "<h1>商业计划书</h1>";
    for (int paragraph = 1; paragraph <= 305; ++paragraph)
        plan += "<p>第" + std::to_string(paragraph) + "段</p>";
    plan += "<h2>第二部分 财务</h2><img src=\"/chart.svg\"><ul><li>条目甲</li><li>条目乙</li></ul>";
    for (int paragraph = 306; paragraph <= 312; ++paragraph)
        plan += "<p>第" + std::to_string(paragraph) + "段</p>";
    fetcher->onBody("http://api.test/plans/p1.html", plan);
    fetcher->onBody("http://api.test/chart.svg", drawing(700, 350));
    auto webView = ui::WebView::create({0, 0, 375, 603});
    webView->loadRequest("http://api.test/plans/p1.html");
    clock->drain();
    webView->layoutIfNeeded();
    const double gapAtTop = gapBetween(*webView, "第1段", "第2段");

    scrollToEnd(*webView);
    clock->drain();
    webView->layoutIfNeeded();
    scrollToEnd(*webView);
    ui::Label* heading = labelShowing(*webView, "第二部分 财务");
    ui::Label* body = labelShowing(*webView, "第305段");
    ASSERT_TRUE(heading && body);
    EXPECT_TRUE(heading->font().bold);
    EXPECT_GT(heading->font().size, body->font().size);
    EXPECT_DOUBLE_EQ(gapBetween(*webView, "第306段", "第307段"), gapAtTop);
    EXPECT_DOUBLE_EQ(gapBetween(*webView, "第311段", "第312段"), gapAtTop);
    EXPECT_GT(heading->frame().minY() - body->frame().maxY(), gapAtTop) << "more room above a section's heading";
    ui::ImageView* chart = nullptr;
    for (const auto& view : webView->scrollView().subviews())
        if (auto* picture = dynamic_cast<ui::ImageView*>(view.get()))
            chart = picture;
    ASSERT_NE(chart, nullptr);
    EXPECT_DOUBLE_EQ(chart->frame().width(), body->frame().width());
    EXPECT_DOUBLE_EQ(chart->frame().height(), chart->frame().width() / 2);
    EXPECT_GT(chart->frame().minY(), heading->frame().maxY());
    ui::Label* item = labelShowing(*webView, "条目甲");
    ui::Label* bullet = labelShowing(*webView, "\u2022");
    ASSERT_TRUE(item && bullet);
    EXPECT_GT(item->frame().minY(), chart->frame().maxY());
    EXPECT_GT(item->frame().minX(), body->frame().minX());
    EXPECT_LE(bullet->frame().maxX(), item->frame().minX());
}

// A page replaced or closed before its reading ran is not read: its
// reading's task ends at once (it read the whole page for nobody).
TEST_F(WebViewTest, APageReplacedOrClosedIsNotReadFurther)
{
    const std::string page = hostilePages().front().html;
    const auto runMilliseconds = [](const std::vector<std::function<void()>>& tasks) {
        const double start = processFigures::threadMilliseconds();
        for (const auto& task : tasks)
            task();
        return processFigures::threadMilliseconds() - start;
    };
    auto kept = ui::WebView::create({0, 0, 375, 667});
    std::vector<std::function<void()>> read;
    {
        HeldBackgroundTasks holding(read);
        kept->loadHTMLString(page, "file:///plans/kept.html");
        clock->drain();
    }
    ASSERT_EQ(read.size(), 1u);
    const double readMs = runMilliseconds(read);
    clock->drain();
    ASSERT_NE(kept->pageText().find(kDeepestWords), std::string::npos);

    std::vector<std::function<void()>> replaced;
    {
        HeldBackgroundTasks holding(replaced);
        kept->loadHTMLString(page, "file:///plans/old.html");
        clock->drain();
    }
    kept->loadHTMLString("<p>新页</p>", "file:///plans/new.html");
    clock->drain();
    std::vector<std::function<void()>> closed;
    {
        HeldBackgroundTasks holding(closed);
        auto closing = ui::WebView::create({0, 0, 375, 667});
        closing->loadHTMLString(page, "file:///plans/closed.html");
        clock->drain();
    }
    ASSERT_EQ(replaced.size(), 1u);
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_LT(runMilliseconds(replaced) * 20, readMs);
    EXPECT_LT(runMilliseconds(closed) * 20, readMs);
    clock->drain();
    EXPECT_EQ(kept->pageText(), "新页");
}

// Pages are read on a queue of their own: with every thread of the shared
// background queue busy, a hostile page still opens, and reading pages
// never fills the shared queue (four openings of a hostile page took all its
// threads, so the chat opened without its history and quitting hung).
TEST(WebViewReading, APageOpensWhileTheSharedQueueIsBusy)
{
    fnd::LogCapture quiet{[](const std::string&) {}};
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
    for (int task = 0; task < 16; ++task) {
        fnd::DispatchQueue::global().async([&] {
            std::unique_lock lock(mutex);
            released.wait(lock, [&] { return release; });
        });
    }
    auto webView = ui::WebView::create({0, 0, 375, 667});
    webView->loadHTMLString(hostilePages(1'000'000)[2].html, "file:///plans/page.html");
    const bool opened = fnd::RunLoop::main().runUntil([&] { return !webView->isLoading(); }, 60);
    {
        std::lock_guard lock(mutex);
        release = true;
    }
    released.notify_all();
    fnd::DispatchQueue::global().waitUntilIdle();
    EXPECT_TRUE(opened);
    EXPECT_NE(webView->pageText().find(kDeepestWords), std::string::npos);
}
