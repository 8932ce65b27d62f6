// The page fuzzer's long run: millions of pages, each read as the web view
// reads it and checked by the page fuzzer's own rules (fuzz/PageFuzzRules.h:
// a bounded nesting, steps and memory linear in the page's length, the
// page's text once and in order, pieces a label shows whole):
//
//   build/bench_pagefuzz                              # 10 million pages, a few minutes
//   build/bench_pagefuzz --benchmark_filter=Shapes    # the hostile shapes at the cap
//
// Mutants: the seeds of fuzz/page-seeds edited as the seeded fuzzer edits
// them (fuzz/Mutation.h, with fuzz/page.dict's tokens). Soups: up to a few
// hundred of the dictionary's tokens and words in any order. Shapes: every
// hostile page at the web view's cap, and 20 MB of each cut to the cap.
//
// Figures, the most over the pages read (of at least 64 bytes, where a
// page's own cost shows): stepsPerByte, heldPerByte (what the page made
// holds), peakPerByte (the most allocated at once while reading), nesting;
// and pages, how many were read. A page breaking a rule is written to
// build/fuzz-out/page-broken-N and reported as an error.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>
#include "Mutation.h"
#include "PageFuzzRules.h"
#include "UI/WebView.h"
#include "harness/SmokeRun.h"
#include "platform/NestedPages.h"
#include "support/RepeatedText.h"

namespace {

constexpr int kBatches = 100;
constexpr size_t kPagesPerBatch = 100'000;
constexpr size_t kSmokePagesPerBatch = 1'000;

struct Material {
    std::vector<std::string> seeds;
    std::vector<std::string> tokens;
};

const Material& material()
{
    static const Material read = [] {
        Material made;
        for (const auto& file : std::filesystem::directory_iterator(LANJING_SOURCE_DIR "/fuzz/page-seeds")) {
            std::ifstream in(file.path(), std::ios::binary);
            made.seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        made.tokens = dictionaryTokens(LANJING_SOURCE_DIR "/fuzz/page.dict");
        for (const char* word : {"岚鲸", "商业计划书", "word", "投资 人", "\t", "x=1"})
            made.tokens.emplace_back(word);
        return made;
    }();
    return read;
}

std::string soup(const Material& from, std::mt19937& random)
{
    const auto pick = [&random](size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(random); };
    std::string page;
    for (size_t count = 1 + pick(400); count > 0; --count)
        page += from.tokens[pick(from.tokens.size())];
    return page;
}

// The most of each figure over the pages checked, and the first broken rule.
class Figures {
public:
    bool check(const std::string& page)
    {
        const PageFuzzFigures figures = checkPageFuzzRules(page);
        ++m_pages;
        if (page.size() >= 64) {
            const double bytes = static_cast<double>(page.size());
            m_stepsPerByte = std::max(m_stepsPerByte, static_cast<double>(figures.reading.steps) / bytes);
            m_heldPerByte = std::max(m_heldPerByte, static_cast<double>(figures.reading.heldBytes) / bytes);
            m_peakPerByte = std::max(m_peakPerByte, static_cast<double>(figures.peakBytes) / bytes);
        }
        m_nesting = std::max(m_nesting, figures.reading.deepestNesting);
        if (figures.broken.empty())
            return true;
        const std::string path = LANJING_BINARY_DIR "/fuzz-out/page-broken-" + std::to_string(m_broken++);
        std::filesystem::create_directories(LANJING_BINARY_DIR "/fuzz-out");
        std::ofstream(path, std::ios::binary) << page;
        m_firstBroken = m_firstBroken.empty() ? figures.broken + " (" + path + ")" : m_firstBroken;
        return false;
    }

    void report(benchmark::State& state) const
    {
        state.counters["pages"] = static_cast<double>(m_pages);
        state.counters["stepsPerByte"] = m_stepsPerByte;
        state.counters["heldPerByte"] = m_heldPerByte;
        state.counters["peakPerByte"] = m_peakPerByte;
        state.counters["nesting"] = static_cast<double>(m_nesting);
        if (!m_firstBroken.empty())
            state.SkipWithError(("a page broke a rule: " + m_firstBroken).c_str());
    }

private:
    size_t m_pages = 0;
    size_t m_broken = 0;
    double m_stepsPerByte = 0;
    double m_heldPerByte = 0;
    double m_peakPerByte = 0;
    size_t m_nesting = 0;
    std::string m_firstBroken;
};

void Pages(benchmark::State& state, bool mutants)
{
    const Material& from = material();
    const size_t perBatch = isSmokeRun() ? kSmokePagesPerBatch : kPagesPerBatch;
    Figures figures;
    uint32_t batch = mutants ? 1 : 1'000'001;
    for (auto _ : state) {
        std::mt19937 random(batch++);
        for (size_t index = 0; index < perBatch; ++index)
            figures.check(mutants ? mutatedInput(from.seeds, from.tokens, random) : soup(from, random));
    }
    figures.report(state);
}

void Shapes(benchmark::State& state)
{
    const size_t cap = isSmokeRun() ? 64 * 1024 : ui::WebView::kMaximumPageBytes;
    std::vector<NestedPage> pages = hostilePages(cap);
    // Any length of a shape cut to the cap is its first cap bytes: the same
    // as 20 MB of it cut, without making 20 MB first.
    for (const NestedPage& page : hostilePages(cap + 64))
        pages.push_back({page.name, page.html.substr(0, cap)});
    Figures figures;
    for (auto _ : state) {
        for (const NestedPage& page : pages)
            figures.check(page.html);
    }
    figures.report(state);
}

BENCHMARK_CAPTURE(Pages, mutants, true)->Apply(fixedCounts<kBatches / 2>)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_CAPTURE(Pages, soups, false)->Apply(fixedCounts<kBatches / 2>)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(Shapes)->Apply(fixedCounts<1>)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
