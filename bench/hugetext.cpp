#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "Foundation/RunLoop.h"
#include "Graphics/Canvas.h"
#include "Messages/ChatViewController.h"
#include "UI/NavigationController.h"
#include "UI/Label.h"
#include "UI/Screen.h"
#include "UI/View.h"
#include "UI/ViewController.h"
#include "UI/Window.h"
#include "UI/WindowRenderer.h"
#include "support/ProcessFigures.h"
#include "harness/ChatWorld.h"
#include "harness/SmokeRun.h"

// A megabyte of server text in a label: the first frame after the text
// arrives (the label lays it out) and a later frame (it draws from its kept
// layout), each against the 60 Hz budget of 16.7 ms, reported as
// "budget_ms". One line as most labels are, and a page of lines.
//
// OpenChatHoldingText: opening a conversation whose newest message is a text
// of that many bytes (with a few short ones before it), from the tap until
// its messages show, each time it is opened: the slowest frame's main-thread
// CPU time (the screen made and drawn, the history handed over and drawn, and
// the frames between), and in openingMs all of them. Every size should cost
// what the short text does (compare /10485760 with /64), within the budget.
namespace {

constexpr double kFrameBudgetMs = 1000.0 / 60;
constexpr size_t kMegabyte = 1 << 20;

const std::string& unbroken()
{
    static const std::string text(kMegabyte, 'X');
    return text;
}

const std::string& chinese()
{
    static const std::string text = [] {
        std::string built;
        while (built.size() < kMegabyte)
            built += "投资人认证后可以查看全部项目的详细资料";
        return built;
    }();
    return text;
}

// A window of the phone's size showing one label over the screen.
struct Frame {
    explicit Frame(bool page)
    {
        ui::Screen::main().setSize({375, 667});
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        label->setNumberOfLines(page ? 0 : 1);
        if (page)
            label->setLineBreakMode(gfx::LineBreak::WordWrap);
        screen->view()->setBackgroundColor(gfx::Color::white());
        screen->view()->addSubview(label);
    }

    void draw() { ui::renderWindow(*window, canvas); }

    std::shared_ptr<ui::Window> window = ui::Window::create({0, 0, 375, 667});
    std::shared_ptr<ui::ViewController> screen = ui::ViewController::create();
    std::shared_ptr<ui::Label> label = ui::Label::create({15, 40, 345, 600});
    gfx::Canvas canvas{{375, 667}, 2};
};

void FirstFrame(benchmark::State& state, const std::string& text, bool page)
{
    Frame frame(page);
    // Two texts in turn, so that every frame is the first of a new text.
    const std::string other = "!" + text;
    for (auto _ : state) {
        frame.label->setText(state.iterations() % 2 ? text : other);
        frame.draw();
    }
    state.counters["budget_ms"] = kFrameBudgetMs;
}

void LaterFrame(benchmark::State& state, const std::string& text, bool page)
{
    Frame frame(page);
    frame.label->setText(text);
    frame.draw();
    for (auto _ : state)
        frame.draw();
    state.counters["budget_ms"] = kFrameBudgetMs;
}

BENCHMARK_CAPTURE(FirstFrame, unbroken_line, unbroken(), false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LaterFrame, unbroken_line, unbroken(), false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FirstFrame, chinese_line, chinese(), false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LaterFrame, chinese_line, chinese(), false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FirstFrame, unbroken_page, unbroken(), true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LaterFrame, unbroken_page, unbroken(), true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(FirstFrame, chinese_page, chinese(), true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(LaterFrame, chinese_page, chinese(), true)->Unit(benchmark::kMillisecond);

std::string chineseOfSize(size_t bytes)
{
    std::string built;
    while (built.size() < bytes)
        built += "投资人认证后可以查看全部项目的详细资料";
    return built;
}

void OpenChatHoldingText(benchmark::State& state)
{
    ChatWorld world(0);
    const std::vector<std::string> texts{"您好", "请问", chineseOfSize(static_cast<size_t>(state.range(0)))};
    if (!world.deliverTexts(ChatWorld::kPartner, texts)) {
        state.SkipWithError("the texts did not arrive");
        return;
    }
    ui::Screen::main().setSize({375, 667});
    auto window = ui::Window::create({0, 0, 375, 667});
    window->makeKeyAndVisible();
    gfx::Canvas canvas({375, 667}, 2);
    for (auto _ : state) {
        double total = 0;
        double slowest = 0;
        // One frame: the work, then the drawing of what changed.
        const auto frame = [&](const std::function<void()>& work) {
            const double start = processFigures::threadMilliseconds();
            work();
            ui::renderChanges(*window, canvas);
            const double spent = processFigures::threadMilliseconds() - start;
            total += spent;
            slowest = std::max(slowest, spent);
        };
        std::shared_ptr<ChatViewController> chat;
        frame([&] {
            chat = ChatViewController::create(ChatWorld::kPartner, chat::ConversationType::Chat);
            window->setRootViewController(ui::NavigationController::create(chat));
        });
        // Shown once every text delivered is among the chat's messages,
        // whatever rows came with them in the same turn.
        const auto allShown = [&] {
            return std::all_of(texts.begin(), texts.end(), [&](const std::string& text) {
                return std::any_of(chat->messsagesSource.begin(), chat->messsagesSource.end(),
                                   [&](const auto& message) { return message->body.text == text; });
            });
        };
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!allShown() && std::chrono::steady_clock::now() < deadline)
            frame([] { fnd::RunLoop::main().runOnce(kFrameBudgetMs / 1000); });
        const bool shown = allShown();
        state.SetIterationTime(slowest / 1000);
        state.counters["openingMs"] = total;
        window->setRootViewController(nullptr);
        chat.reset();
        fnd::RunLoop::main().drain();
        if (!shown) {
            state.SkipWithError("the conversation's messages did not show");
            break;
        }
    }
    state.counters["budget_ms"] = kFrameBudgetMs;
}
BENCHMARK(OpenChatHoldingText)->Arg(64)->Arg(1 << 20)->Arg(10 << 20)->UseManualTime()
    ->Unit(benchmark::kMillisecond)->Apply(fixedCounts<5, 3>);

} // namespace
