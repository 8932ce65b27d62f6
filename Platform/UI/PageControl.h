#pragma once
#include <memory>
#include "UI/View.h"

// A row of dots, one per page, the current page's dot in its own colour.
namespace ui {

class PageControl : public View {
public:
    static std::shared_ptr<PageControl> create(const gfx::Rect& frame = {});

    long numberOfPages() const { return m_numberOfPages; }
    // Also keeps the current page within the new count.
    void setNumberOfPages(long pages);
    long currentPage() const { return m_currentPage; }
    // Clamped to the pages there are.
    void setCurrentPage(long page);
    bool hidesForSinglePage() const { return m_hidesForSinglePage; }
    void setHidesForSinglePage(bool hides);
    gfx::Color pageIndicatorTintColor() const { return m_pageIndicatorTintColor; }
    void setPageIndicatorTintColor(gfx::Color color);
    gfx::Color currentPageIndicatorTintColor() const { return m_currentPageIndicatorTintColor; }
    void setCurrentPageIndicatorTintColor(gfx::Color color);

    // The size the dots of `pages` pages need.
    static gfx::Size sizeForNumberOfPages(long pages);
    gfx::Size sizeThatFits(gfx::Size) const override { return sizeForNumberOfPages(m_numberOfPages); }

protected:
    explicit PageControl(const gfx::Rect& frame) : View(frame) {}
    void draw(gfx::Canvas& canvas, const gfx::Rect& rect) override;

private:
    long m_numberOfPages = 0;
    long m_currentPage = 0;
    bool m_hidesForSinglePage = false;
    gfx::Color m_pageIndicatorTintColor = gfx::Color::white(0.2);
    gfx::Color m_currentPageIndicatorTintColor = gfx::Color::white();
};

} // namespace ui
