#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The rules reading any page keeps, whatever its markup (UI/HtmlText.h,
// UI/WebPage.h), checked on one page, for the page fuzzer, its long run and
// the tests of hostile pages:
// - the elements it keeps open never nest past kMaximumHtmlNesting;
// - its steps stay under kStepsPerByte for each byte of the page: time
//   linear in the page's length, counted, not clocked;
// - the page it makes holds at most kHeldBytesPerByte for each byte;
// - its text is what the page says: every piece of text in the page (the
//   tokenizer's text) appears in its blocks once, in order, white space
//   aside, as UTF-8;
// - the web view's page holds each block whole, in pieces a label shows, its
//   text the same as htmlToText()'s.
struct PageReadingFigures {
    uint64_t bytes = 0;
    uint64_t steps = 0;
    size_t deepestNesting = 0;
    size_t heldBytes = 0;
    size_t blocks = 0;
    // The first rule broken; empty when none is.
    std::string broken;
};

// A byte that is no UTF-8 reads as U+FFFD, three bytes tokenized and
// gathered: six steps, the most any byte costs; the rest is margin.
constexpr uint64_t kStepsPerByte = 8;
constexpr uint64_t kStepsForAnyPage = 64;
constexpr size_t kHeldBytesPerByte = 8;
constexpr size_t kHeldBytesForAnyPage = 256;

PageReadingFigures checkPageReading(std::string_view html);
