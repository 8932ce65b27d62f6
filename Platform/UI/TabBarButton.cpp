/*
 * Draws one tab entry inside its frame: the item's picture centred near the top, its title along
 * the bottom, and a red badge at the picture's top-right corner, all read from the TabBarItem at
 * each draw. The bar sets the colours and the selection, each of which repaints. A touch ending on
 * the button runs the bar's tap callback.
 */
#include "UI/TabBarButton.h"

#include <algorithm>
#include "Graphics/Canvas.h"
#include "UI/TabBarItem.h"

namespace ui {

namespace {

constexpr double kImageTop = 5;
constexpr double kImageMaxSize = 30;
constexpr double kTitleFontSize = 10;
constexpr double kTitleBottomMargin = 3;
constexpr gfx::Color kBadgeColor = gfx::Color::rgb(255, 59, 48);
constexpr double kBadgeFontSize = 13;
constexpr double kBadgeHeight = 18;
constexpr double kDotSize = 8;

} // namespace

std::shared_ptr<TabBarButton> TabBarButton::create(TabBarItem& item, std::function<void()> tapped)
{
    return std::shared_ptr<TabBarButton>(new TabBarButton(item, std::move(tapped)));
}

TabBarButton::TabBarButton(TabBarItem& item, std::function<void()> tapped) : View({}), m_item(item), m_tapped(std::move(tapped)) {}

void TabBarButton::setSelected(bool selected)
{
    m_selected = selected;
    setNeedsDisplay();
}

void TabBarButton::setColors(gfx::Color selected, gfx::Color normal)
{
    m_selectedColor = selected;
    m_normalColor = normal;
    setNeedsDisplay();
}

std::string TabBarButton::visibleText() const
{
    return m_item.title();
}

void TabBarButton::touchesEnded(const Touch&)
{
    // Keeps this button alive through the callback, since the bar may drop its old buttons while
    // handling the tap.
    std::shared_ptr<View> protect = shared_from_this();
    // A copy: selecting a tab may rebuild the bar and this button's callback.
    std::function<void()> tapped = m_tapped;
    if (tapped)
        tapped();
}

void TabBarButton::draw(gfx::Canvas& canvas, const gfx::Rect& rect)
{
    // A 30-point square centred across the button, 5 points down; it stays the badge anchor even
    // when the item has no picture.
    gfx::Rect imageRect{rect.midX() - kImageMaxSize / 2, rect.y() + kImageTop, kImageMaxSize, kImageMaxSize};
    if (const gfx::ImagePtr& picture = m_selected ? m_item.selectedImage() : m_item.image()) {
        gfx::Size size = picture->size();
        // Each side is capped at 30 on its own, then the picture is fitted by aspect into that
        // box: 60 x 40 gets a 30 x 30 box and shows at 30 x 20, while a 20 x 20 picture keeps its
        // size.
        size = {std::min(size.width, kImageMaxSize), std::min(size.height, kImageMaxSize)};
        imageRect = {rect.midX() - size.width / 2, rect.y() + kImageTop, size.width, size.height};
        canvas.drawImage(*picture, imageRect, gfx::ContentMode::ScaleAspectFit);
    }
    if (!m_item.title().empty()) {
        gfx::TextStyle style{gfx::Font::system(kTitleFontSize), gfx::TextAlignment::Center, gfx::LineBreak::TailTruncation, 1};
        gfx::TextMetrics metrics = gfx::measure(m_item.title(), style, rect.width(), rect.height());
        // A single tail-truncated line whose bottom sits 3 points above the button's bottom edge.
        gfx::Rect line{rect.x(), rect.maxY() - kTitleBottomMargin - metrics.size.height, rect.width(), metrics.size.height};
        canvas.drawText(m_item.title(), line, style, m_selected ? m_selectedColor : m_normalColor);
    }
    if (const auto& badge = m_item.badgeValue()) {
        // An empty badge text draws an 8-point dot centred on the picture box's right edge and
        // stops there.
        if (badge->empty()) {
            canvas.fillEllipse({imageRect.maxX() - kDotSize / 2, imageRect.y(), kDotSize, kDotSize}, kBadgeColor);
            return;
        }
        gfx::TextStyle style{gfx::Font::system(kBadgeFontSize), gfx::TextAlignment::Center, gfx::LineBreak::TailTruncation, 1};
        gfx::TextMetrics metrics = gfx::measure(*badge, style, rect.width(), kBadgeHeight);
        // Text width plus 10 points of padding, but never narrower than the 18-point height, so
        // one digit gets a circle; text 25 wide gives a 35-point pill.
        double width = std::max(kBadgeHeight, metrics.size.width + 10);
        // Centred across the picture box's right edge and raised 4 points above its top.
        gfx::Rect pill{imageRect.maxX() - width / 2, imageRect.y() - 4, width, kBadgeHeight};
        canvas.fillRect(pill, kBadgeColor, kBadgeHeight / 2);
        canvas.drawText(*badge, {pill.x(), pill.midY() - metrics.size.height / 2, pill.width(), metrics.size.height}, style,
                        gfx::Color::white());
    }
}

} // namespace ui
