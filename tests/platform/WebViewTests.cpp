#include <memory>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Foundation/Clock.h"
#include "Foundation/Log.h"
#include "UI/DriverAccess.h"
#include "UI/HtmlText.h"
#include "UI/WebView.h"
#include "UI/Window.h"
#include "support/ScriptedFetcher.h"

TEST(HtmlText, KeepsTheReadableTextOfAPage)
{
    struct Case { const char* name; std::string html; std::string text; };
    const Case cases[] = {
        {"paragraphs become lines", "<p>用户协议</p><p>第一条  内容</p>", "用户协议\n第一条 内容"},
        {"head, scripts and styles are dropped",
         "<html><head><title>t</title><style>p{}</style></head><body><script>x()</script>正文</body></html>", "正文"},
        {"inline tags keep words together", "<div>A <b>bold</b> word</div>", "A bold word"},
        {"broken markup still reads", "<p>one<p>two<br>three", "one\ntwo\nthree"},
        {"plain text passes", "just text", "just text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ui::htmlToText(c.html), c.text);
    }
}

namespace {

class WebViewTest : public ::testing::Test, public ui::WebViewDelegate {
protected:
    void SetUp() override
    {
        fnd::Clock::install(clock);
        net::Fetcher::install(fetcher);
    }
    void TearDown() override
    {
        clock->drain();
        net::Fetcher::install(nullptr);
        fnd::Clock::install(nullptr);
    }

    void webViewDidFinishLoad(ui::WebView& webView) override { events.push_back("finish " + webView.url()); }
    void didFailLoadWithError(ui::WebView& webView, const std::string&) override { events.push_back("fail " + webView.url()); }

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
