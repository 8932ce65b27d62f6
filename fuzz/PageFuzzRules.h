#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include "support/PageReadingChecks.h"

// What the page fuzzer and its long run check of one page: the rules of
// support/PageReadingChecks.h, and that reading the page into what the web
// view shows never holds more than kPeakBytesPerByte for each of its bytes
// at once (counted allocations, CountedAllocation.h).
struct PageFuzzFigures {
    PageReadingFigures reading;
    size_t peakBytes = 0;
    // The first rule broken; empty when none is.
    std::string broken;
};

constexpr size_t kPeakBytesPerByte = 16;
constexpr size_t kPeakBytesForAnyPage = 64 * 1024;

PageFuzzFigures checkPageFuzzRules(std::string_view page);
