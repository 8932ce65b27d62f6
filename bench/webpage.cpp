// What opening a web page costs the main thread: an ordinary page of a few
// kilobytes beside 4 MB of plain words, pages of deeply nested tags, flat
// pages of very many paragraphs and the hostile pages (NestedPages.h), each
// shown in a web view of the phone's size through the real main loop and the
// page-reading queue:
//
//   build/bench_webpage
//
// Figures: mainThreadMs, the main thread's CPU time from the load to the
// page drawn; longestFrameMs, the most of it in one frame (a turn of the loop
// and the drawing after it), against the 60 Hz budget of 16.7 ms
// ("budget_ms"); peakGrowthMB, how far the process's peak resident memory
// rose meanwhile; shownMs, the time from the load to the page shown (its
// reading included). Each figure is the most over the iterations. A page whose
// last words (the innermost text of a nested one) do not show is an error.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "Foundation/RunLoop.h"
#include "Graphics/Canvas.h"
#include "UI/Screen.h"
#include "UI/ViewController.h"
#include "UI/WebView.h"
#include "UI/Window.h"
#include "UI/WindowRenderer.h"
#include "harness/SmokeRun.h"
#include "platform/NestedPages.h"
#include "support/ProcessFigures.h"
#include "support/RepeatedText.h"

namespace {

constexpr double kFrameBudgetMs = 1000.0 / 60;
constexpr double kLoadSeconds = 600;

const std::string& ordinaryPage()
{
    static const std::string page =
        "<h1>用户协议</h1>" +
        repeated("<h2>一、账号</h2><p>请妥善保管账号与密码，勿将验证码告诉他人。</p><ul><li>条目甲</li><li>条目乙</li></ul>", 20) +
        "<p>" + std::string(kDeepestWords) + "</p>";
    return page;
}

// A web view filling a window of the phone's size.
struct PageWindow {
    PageWindow()
    {
        ui::Screen::main().setSize({375, 667});
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        screen->view()->addSubview(webView);
        // The fonts load with the first page drawn, not with the one measured.
        open(ordinaryPage());
        draw();
    }

    // Shows `html` and waits for it.
    void open(const std::string& html)
    {
        webView->loadHTMLString(html, "file:///plans/page.html");
        fnd::RunLoop::main().runUntil([this] { return !webView->isLoading(); }, kLoadSeconds);
    }

    void draw() { ui::renderWindow(*window, canvas); }

    std::shared_ptr<ui::Window> window = ui::Window::create({0, 0, 375, 667});
    std::shared_ptr<ui::ViewController> screen = ui::ViewController::create();
    std::shared_ptr<ui::WebView> webView = ui::WebView::create({0, 0, 375, 667});
    gfx::Canvas canvas{{375, 667}, 2};
};

// Reports the most of each figure over the iterations.
void OpenPage(benchmark::State& state, const std::string& html)
{
    PageWindow page;
    double mainThread = 0;
    double longestFrame = 0;
    double peakGrowth = 0;
    double shown = 0;
    for (auto _ : state) {
        page.open("");
        malloc_trim(0); // what the last page freed goes back, so that this one's growth shows
        const processFigures::PeakGrowth memory;
        const double start = processFigures::threadMilliseconds();
        const auto loaded = std::chrono::steady_clock::now();
        page.webView->loadHTMLString(html, "file:///plans/page.html");
        page.draw();
        longestFrame = std::max(longestFrame, processFigures::threadMilliseconds() - start);
        // Turns that wait for the blocks draw nothing; the one that delivers them draws the page.
        while (page.webView->isLoading()) {
            const double turnStart = processFigures::threadMilliseconds();
            fnd::RunLoop::main().runOnce(0.05);
            if (!page.webView->isLoading())
                page.draw();
            longestFrame = std::max(longestFrame, processFigures::threadMilliseconds() - turnStart);
        }
        mainThread = std::max(mainThread, processFigures::threadMilliseconds() - start);
        shown = std::max(shown, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - loaded).count());
        peakGrowth = std::max(peakGrowth, memory.megabytes());
        if (page.webView->pageText().find(kDeepestWords) == std::string::npos)
            state.SkipWithError("the page's last words are not shown");
    }
    state.counters["mainThreadMs"] = mainThread;
    state.counters["longestFrameMs"] = longestFrame;
    state.counters["peakGrowthMB"] = peakGrowth;
    state.counters["shownMs"] = shown;
    state.counters["budget_ms"] = kFrameBudgetMs;
}

BENCHMARK_CAPTURE(OpenPage, ordinary_page, ordinaryPage())->Apply(fixedCounts<5>)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(OpenPage, words_4MB, filledTo("投资人 可以 查看 项目的 详细 资料 ", kNearlyFourMegabytes) + kDeepestWords)
    ->Apply(fixedCounts<3>)->Unit(benchmark::kMillisecond)->UseRealTime();
[[maybe_unused]] const bool kNestedPagesRegistered = [] {
    std::vector<NestedPage> pages = nestedPages();
    for (NestedPage& page : flatPages())
        pages.push_back(std::move(page));
    for (NestedPage& page : hostilePages())
        pages.push_back(std::move(page));
    for (NestedPage& page : pages)
        benchmark::RegisterBenchmark(("OpenPage/" + std::string(page.name)).c_str(), OpenPage, std::move(page.html))
            ->Apply(fixedCounts<3>)->Unit(benchmark::kMillisecond)->UseRealTime();
    return true;
}();

} // namespace
