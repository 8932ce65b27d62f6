#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include "Graphics/Canvas.h"
#include "UI/Label.h"
#include "UI/Screen.h"
#include "UI/View.h"
#include "UI/ViewController.h"
#include "UI/Window.h"
#include "UI/WindowRenderer.h"

// A megabyte of server text in a label: the first frame after the text
// arrives (the label lays it out) and a later frame (it draws from its kept
// layout), each against the 60 Hz budget of 16.7 ms, reported as
// "budget_ms". One line as most labels are, and a page of lines.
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

} // namespace
