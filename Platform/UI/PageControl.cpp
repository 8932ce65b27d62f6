/*
 * The setters keep the page count at zero or more and the current page within 0 to count minus
 * one, then ask for a redraw; draw centres a row of fixed-size dots in the given rect and gives
 * the current page's dot its own colour.
 */
#include "UI/PageControl.h"

#include <algorithm>
#include "Graphics/Canvas.h"

namespace ui {

namespace {

constexpr double kDotDiameter = 7;
constexpr double kDotSpacing = 9;
constexpr double kControlHeight = 37;

} // namespace

std::shared_ptr<PageControl> PageControl::create(const gfx::Rect& frame)
{
    return std::shared_ptr<PageControl>(new PageControl(frame));
}

void PageControl::setNumberOfPages(long pages)
{
    m_numberOfPages = std::max(0L, pages);
    // With zero pages the upper bound is max(0, -1) = 0, so the current page becomes 0, never -1;
    // e.g. going from 5 pages on page 4 to 3 pages leaves page 2.
    m_currentPage = std::clamp(m_currentPage, 0L, std::max(0L, m_numberOfPages - 1));
    setNeedsDisplay();
}

void PageControl::setCurrentPage(long page)
{
    m_currentPage = std::clamp(page, 0L, std::max(0L, m_numberOfPages - 1));
    setNeedsDisplay();
}

void PageControl::setHidesForSinglePage(bool hides)
{
    m_hidesForSinglePage = hides;
    setNeedsDisplay();
}

void PageControl::setPageIndicatorTintColor(gfx::Color color)
{
    m_pageIndicatorTintColor = color;
    setNeedsDisplay();
}

void PageControl::setCurrentPageIndicatorTintColor(gfx::Color color)
{
    m_currentPageIndicatorTintColor = color;
    setNeedsDisplay();
}

gfx::Size PageControl::sizeForNumberOfPages(long pages)
{
    pages = std::max(0L, pages);
    // E.g. 3 pages: 3 × 7 + 2 × 9 = 39 wide; the height is 37 whatever the count.
    double width = pages == 0 ? 0 : pages * kDotDiameter + (pages - 1) * kDotSpacing;
    return {width, kControlHeight};
}

void PageControl::draw(gfx::Canvas& canvas, const gfx::Rect& rect)
{
    if (m_numberOfPages == 0 || (m_hidesForSinglePage && m_numberOfPages == 1))
        return;
    gfx::Size dots = sizeForNumberOfPages(m_numberOfPages);
    // x starts where the dot row is centred across the rect, and y centres each dot on the rect's
    // middle.
    double x = rect.x() + (rect.width() - dots.width) / 2;
    double y = rect.midY() - kDotDiameter / 2;
    for (long page = 0; page < m_numberOfPages; ++page) {
        gfx::Color color = page == m_currentPage ? m_currentPageIndicatorTintColor : m_pageIndicatorTintColor;
        canvas.fillEllipse({x, y, kDotDiameter, kDotDiameter}, color);
        x += kDotDiameter + kDotSpacing;
    }
}

} // namespace ui
