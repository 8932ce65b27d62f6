#pragma once
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>
#include "support/RepeatedText.h"

// Pages of deeply nested tags, each with words at its deepest point, for the
// tests and the benchmark of reading and showing a web page: before the
// nesting was bounded, the first two ended the process, the third held the
// main thread for minutes and the last for over a second.
struct NestedPage {
    const char* name;
    std::string html;
};

constexpr const char* kDeepestWords = "最深处";
// Just under the web view's cap of 4 MiB.
constexpr size_t kNearlyFourMegabytes = 4'000'000;

inline std::vector<NestedPage> nestedPages()
{
    return {
        {"div_20000", repeated("<div>", 20000) + kDeepestWords},
        {"div_ul_li_10000", repeated("<div><ul><li>", 10000) + kDeepestWords},
        {"div_ul_li_4MB", filledTo("<div><ul><li>", kNearlyFourMegabytes) + kDeepestWords},
        {"div_10000", repeated("<div>", 10000) + kDeepestWords},
    };
}

// Flat pages of very many paragraphs, the last one holding kDeepestWords:
// before the views were bounded, the web view made a label for each of them.
inline std::vector<NestedPage> flatPages()
{
    const std::string last = std::string("<p>") + kDeepestWords + "</p>";
    return {
        {"p_100000", repeated("<p>第一段落</p>", 100000) + last},
        {"p_4MB", filledTo("<p>第一段落</p>", kNearlyFourMegabytes) + last},
    };
}

// Pages of ordinary markup whose reading cost nothing like their length
// suggests, each ending with kDeepestWords: when a browser's parser read the
// pages after a guess at their nesting, the first two ended the process
// (its tree freed by recursion hundreds of thousands of calls deep), the
// next two parsed for minutes and the last three held hundreds of
// megabytes. Filled to about `bytes`.
inline std::vector<NestedPage> hostilePages(size_t bytes = kNearlyFourMegabytes)
{
    const std::string last = kDeepestWords;
    const std::string paragraphs = filledTo("<p>第一段落</p>", bytes);
    return {
        {"span_td", filledTo("<span><td>", bytes) + last},
        {"svg_g_self_closing", "<svg>" + filledTo("<g a=/>", bytes) + last},
        {"div_td", filledTo("<div><td>", bytes) + last},
        {"svg_div_self_closed", "<svg><div>" + filledTo("<div/>", std::min<size_t>(bytes, 600'000)) + last},
        {"link_left_open", filledTo("<p><a href=\"#\">第一段落", bytes) + last},
        {"bold_left_open", "<b>" + paragraphs + last},
        {"table_left_open", "<table><tr><td>" + paragraphs + last},
    };
}

// Memory is judged only outside the sanitizer build, which keeps freed
// memory aside for a while to catch late uses: its peaks tell nothing.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kJudgesPeakMemory = false;
#else
constexpr bool kJudgesPeakMemory = true;
#endif
