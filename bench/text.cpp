/*
 * Times text layout on its own: measuring a one-line title, measuring a mixed Chinese and English
 * paragraph wrapped at 200 points, measuring that paragraph with tail truncation, and drawing the
 * wrapped paragraph.
 */
#include <benchmark/benchmark.h>

#include "Graphics/Canvas.h"
#include "Graphics/TextLayout.h"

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
    // Same text and width as the wrapped case, so the difference is what the truncating style
    // adds.
    for (auto _ : state)
        benchmark::DoNotOptimize(gfx::measure(kParagraph, style, 200));
}
BENCHMARK(MeasureTailTruncated);

void DrawWrappedParagraph(benchmark::State& state)
{
    // The canvas is made once, outside the loop, so only the drawing is timed; the 200-point
    // rectangle matches the measured width.
    gfx::Canvas canvas({375, 200}, 2);
    gfx::TextStyle style{gfx::Font::system(14)};
    for (auto _ : state)
        canvas.drawText(kParagraph, {10, 10, 200, 180}, style, gfx::Color::black());
}
BENCHMARK(DrawWrappedParagraph);

} // namespace
