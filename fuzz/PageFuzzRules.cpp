/*
 * Checks a page against the reading rules, then reads it again with allocations counted and flags
 * a peak beyond the linear bound, unless a rule already broke.
 */
#include "PageFuzzRules.h"

#include "CountedAllocation.h"
#include "UI/WebPage.h"

PageFuzzFigures checkPageFuzzRules(std::string_view page)
{
    PageFuzzFigures figures;
    figures.reading = checkPageReading(page);
    figures.broken = figures.reading.broken;
    beginCounting();
    {
        ui::WebPage read;
        ui::readWebPage(std::string(page), read);
    }
    figures.peakBytes = endCounting();
    // For a 1000-byte page the bound is 16 × 1000 + 65536 = 81536 bytes.
    if (figures.broken.empty() && figures.peakBytes > kPeakBytesPerByte * page.size() + kPeakBytesForAnyPage)
        figures.broken = "reading holds memory linear in the page's length";
    return figures;
}
