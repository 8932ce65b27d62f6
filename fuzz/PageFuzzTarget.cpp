// Fuzzes the web view's page reading: any bytes, read as a page, keep the
// rules of PageFuzzRules.h (a bounded nesting, steps and memory linear in the
// page's length, the page's text once and in order, pieces a label shows).
// One input is one page. A broken rule aborts, which the fuzzer reports with
// the input that broke it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "PageFuzzRules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const PageFuzzFigures figures = checkPageFuzzRules(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!figures.broken.empty()) {
        std::fprintf(stderr, "page fuzzing: broken rule: %s (%zu bytes, %llu steps, nesting %zu, %zu bytes held, %zu at most)\n",
                     figures.broken.c_str(), size, static_cast<unsigned long long>(figures.reading.steps),
                     figures.reading.deepestNesting, figures.reading.heldBytes, figures.peakBytes);
        std::abort();
    }
    return 0;
}
