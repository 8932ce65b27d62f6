#include "UI/View.h"

#include <algorithm>
#include "Graphics/Canvas.h"

// How a view draws itself and its subviews, and what it hides.
namespace ui {

void View::draw(gfx::Canvas&, const gfx::Rect&) {}

void View::render(gfx::Canvas& canvas)
{
    if (m_hidden || m_alpha < kMinimumVisibleAlpha)
        return;
    gfx::Rect placed = frame();
    gfx::Rect local{0, 0, placed.width(), placed.height()};
    canvas.save();
    canvas.translate(placed.x(), placed.y());
    bool layered = m_alpha < 1;
    if (layered)
        canvas.beginTransparencyLayer(m_alpha);
    // Under a subview that covers the bounds the background never shows; where
    // the bounds limit drawing, neither does the content nor a subview below it.
    const std::optional<size_t> covering = coveringSubview();
    const bool hidesBelow = covering && boundsLimitDrawing();
    if (!covering && !m_backgroundColor.isClear())
        canvas.fillRect(local, m_backgroundColor, m_cornerRadius);
    if (m_clipsToBounds)
        canvas.clipToRect(local, m_cornerRadius);

    canvas.save();
    canvas.translate(-m_boundsOrigin.x, -m_boundsOrigin.y);
    if (!hidesBelow)
        draw(canvas, bounds());
    // A copy: drawing code may add subviews (a placeholder label made while drawing).
    const auto subviews = m_subviews;
    // A frame that redraws part of the window skips what paints outside that part.
    const gfx::Rect reachable = canvas.clipExtents();
    for (size_t index = hidesBelow ? *covering : 0; index < subviews.size(); ++index) {
        if (subviews[index]->paintedArea().intersects(reachable))
            subviews[index]->render(canvas);
    }
    canvas.restore();

    if (m_borderWidth > 0 && !m_borderColor.isClear()) {
        double inset = m_borderWidth / 2;
        canvas.strokeRect(local.insetBy(inset, inset), m_borderColor, m_borderWidth,
                          std::max(0.0, m_cornerRadius - inset));
    }
    if (layered)
        canvas.endTransparencyLayer();
    canvas.restore();
}

bool View::coversOpaquely(const gfx::Rect& rect) const
{
    if (m_hidden || m_alpha < 1 || rect.isEmpty())
        return false;
    const gfx::Rect placed = frame();
    const bool contains = placed.minX() <= rect.minX() && placed.minY() <= rect.minY()
        && placed.maxX() >= rect.maxX() && placed.maxY() >= rect.maxY();
    if (!contains)
        return false;
    if (m_backgroundColor.a == 255 && m_cornerRadius <= 0)
        return true;
    // Rounded clipping leaves the corners to whatever lies below.
    if (m_clipsToBounds && m_cornerRadius > 0)
        return false;
    const gfx::Rect inner = rect.offsetBy(m_boundsOrigin.x - placed.x(), m_boundsOrigin.y - placed.y());
    return std::any_of(m_subviews.rbegin(), m_subviews.rend(),
                       [&inner](const auto& subview) { return subview->coversOpaquely(inner); });
}

std::optional<size_t> View::coveringSubview() const
{
    const gfx::Rect visible = bounds();
    for (size_t index = m_subviews.size(); index-- > 0;) {
        if (m_subviews[index]->coversOpaquely(visible))
            return index;
    }
    return std::nullopt;
}

} // namespace ui
