#include <benchmark/benchmark.h>

#include <string>
#include <vector>
#include "Graphics/Canvas.h"
#include "Graphics/RecentLayouts.h"
#include "Graphics/TextLayout.h"
#include "UI/Label.h"
#include "UI/Screen.h"

// Text layout runs for every label on every layout pass; these show what one
// measurement and one drawing cost.
namespace {

const std::string kTitle = "项目详情";
const std::string kParagraph =
    "投资人认证后可以查看全部项目的详细资料和商业计划书，也可以预约项目方见面。Investors can read every plan.";

void MeasureShortLabel(benchmark::State& state)
{
    gfx::TextStyle style{gfx::Font::system(17)};
    for (auto _ : state)
        benchmark::DoNotOptimize(gfx::measure(kTitle, style, 375));
}
BENCHMARK(MeasureShortLabel);

void MeasureWrappedParagraph(benchmark::State& state)
{
    gfx::TextStyle style{gfx::Font::system(14)};
    for (auto _ : state)
        benchmark::DoNotOptimize(gfx::measure(kParagraph, style, 200));
}
BENCHMARK(MeasureWrappedParagraph);

void MeasureTailTruncated(benchmark::State& state)
{
    gfx::TextStyle style{gfx::Font::system(14), gfx::TextAlignment::Left, gfx::LineBreak::TailTruncation, 2};
    for (auto _ : state)
        benchmark::DoNotOptimize(gfx::measure(kParagraph, style, 200));
}
BENCHMARK(MeasureTailTruncated);

void DrawWrappedParagraph(benchmark::State& state)
{
    gfx::Canvas canvas({375, 200}, 2);
    gfx::TextStyle style{gfx::Font::system(14)};
    for (auto _ : state)
        canvas.drawText(kParagraph, {10, 10, 200, 180}, style, gfx::Color::black());
}
BENCHMARK(DrawWrappedParagraph);

// A label sized to its text as cells size theirs (sizeThatFits at the
// screen's width), for the paragraph above and for a megabyte of Chinese
// (/1): a label of unlimited lines and one of two, tail truncated. Goal: the
// megabyte within a frame (16.7 ms) and near the paragraph.
const std::string& megabyteOfChinese()
{
    static const std::string text = [] {
        std::string built;
        while (built.size() < (1 << 20))
            built += "投资人认证后可以查看全部项目的详细资料";
        return built;
    }();
    return text;
}

void SizeLabelToText(benchmark::State& state, long lines)
{
    ui::Screen::main().setSize({375, 667});
    auto label = ui::Label::create();
    label->setFont(gfx::Font::system(14));
    label->setNumberOfLines(lines);
    label->setLineBreakMode(lines == 0 ? gfx::LineBreak::WordWrap : gfx::LineBreak::TailTruncation);
    // More texts in turn than recent layouts are kept, so that every
    // measure lays its text out.
    std::vector<std::string> texts;
    for (size_t index = 0; index <= gfx::RecentLayouts::kLayoutsKept; ++index)
        texts.push_back(std::to_string(index) + (state.range(0) ? megabyteOfChinese() : kParagraph));
    for (auto _ : state) {
        label->setText(texts[static_cast<size_t>(state.iterations()) % texts.size()]);
        benchmark::DoNotOptimize(label->sizeThatFits({335, 0}));
    }
}
BENCHMARK_CAPTURE(SizeLabelToText, unlimitedLines, 0)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SizeLabelToText, twoLines, 2)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
