/*
 * Records one view's edge, centre and size constraints as they are chained, and places the view
 * when resolve() runs against its container. Each setter stores an Edge (a weak reference, which
 * of its edges, an offset) or a size mode, then returns the layout for chaining; a later call of
 * the same kind replaces the earlier one. resolve() settles the horizontal axis first, so a height
 * can follow the width, then the vertical one, and writes the frame.
 */
#include "UI/ViewLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include "Graphics/TextLayout.h"
#include "UI/Label.h"
#include "UI/View.h"

namespace ui {

namespace {

// The reference's frame in the container's coordinates.
gfx::Rect frameInContainer(const View& reference, const View& container)
{
    if (&reference == &container)
        return {0, 0, container.bounds().width(), container.bounds().height()};
    if (reference.superview() == &container)
        return reference.frame();
    // A more distant view has its origin taken from its parent's coordinates through window
    // coordinates into the container's, and keeps its size; a view without a parent keeps its
    // origin as it is.
    gfx::Rect frame = reference.frame();
    gfx::Point origin = frame.origin;
    if (const View* parent = reference.superview())
        origin = container.convertFromWindow(parent->convertToWindow(frame.origin));
    return {origin, frame.size};
}

double finiteOr(double value, double fallback)
{
    return std::isfinite(value) ? value : fallback;
}

} // namespace

// shared_from_this() needs the view to be owned by a shared_ptr already; only a weak reference is
// kept, so the layout never keeps the view alive.
ViewLayout::ViewLayout(View& view) : m_view(view.shared_from_this()) {}

bool ViewLayout::isFor(const View& view) const
{
    return m_view.lock().get() == &view;
}

bool ViewLayout::isInside(const View& container) const
{
    std::shared_ptr<View> view = m_view.lock();
    return view && view->superview() == &container;
}

ViewLayout& ViewLayout::leftSpaceToView(const View& reference, double space)
{
    // A space to a sibling counts from the sibling's trailing (right) edge; a container reference
    // ignores the anchor and gives 0 + space, its own left edge.
    m_left = Edge{reference.shared_from_this(), Anchor::Trailing, space};
    return *this;
}

ViewLayout& ViewLayout::rightSpaceToView(const View& reference, double space)
{
    // The negated space puts the right edge before the reference's left edge; against a container
    // 320 wide, space 50 gives 320 − 50 = 270.
    m_right = Edge{reference.shared_from_this(), Anchor::Leading, -space};
    return *this;
}

ViewLayout& ViewLayout::topSpaceToView(const View& reference, double space)
{
    m_top = Edge{reference.shared_from_this(), Anchor::Trailing, space};
    return *this;
}

ViewLayout& ViewLayout::bottomSpaceToView(const View& reference, double space)
{
    m_bottom = Edge{reference.shared_from_this(), Anchor::Leading, -space};
    return *this;
}

ViewLayout& ViewLayout::leftEqualToView(const View& reference)
{
    m_left = Edge{reference.shared_from_this(), Anchor::Leading, 0};
    return *this;
}

ViewLayout& ViewLayout::rightEqualToView(const View& reference)
{
    m_right = Edge{reference.shared_from_this(), Anchor::Trailing, 0};
    return *this;
}

ViewLayout& ViewLayout::topEqualToView(const View& reference)
{
    m_top = Edge{reference.shared_from_this(), Anchor::Leading, 0};
    return *this;
}

ViewLayout& ViewLayout::bottomEqualToView(const View& reference)
{
    m_bottom = Edge{reference.shared_from_this(), Anchor::Trailing, 0};
    return *this;
}

ViewLayout& ViewLayout::centerXEqualToView(const View& reference, double offset)
{
    m_centerX = Edge{reference.shared_from_this(), Anchor::Center, offset};
    return *this;
}

ViewLayout& ViewLayout::centerYEqualToView(const View& reference, double offset)
{
    m_centerY = Edge{reference.shared_from_this(), Anchor::Center, offset};
    return *this;
}

ViewLayout& ViewLayout::widthIs(double width)
{
    m_width = width;
    return *this;
}

ViewLayout& ViewLayout::heightIs(double height)
{
    m_height = height;
    // Each of heightIs, heightEqualToWidth and autoHeight clears the other two modes, so the last
    // one called wins; widthIs leaves them alone.
    m_heightEqualsWidth = false;
    m_autoHeight = false;
    return *this;
}

ViewLayout& ViewLayout::heightEqualToWidth()
{
    m_heightEqualsWidth = true;
    m_autoHeight = false;
    return *this;
}

ViewLayout& ViewLayout::autoHeight()
{
    m_autoHeight = true;
    m_heightEqualsWidth = false;
    return *this;
}

void ViewLayout::resolve(const View& container) const
{
    std::shared_ptr<View> view = m_view.lock();
    if (!view)
        return;
    // Where an edge lies on one axis; NaN when absent or its reference has gone.
    // `sameEdge` is where the container's own edge of that kind lies.
    constexpr double kAbsent = std::numeric_limits<double>::quiet_NaN();
    // A container gives its own edge of the same kind (0, its size or half of it) plus the offset,
    // whatever the anchor. Another view gives its chosen edge or midpoint in the container's
    // coordinates, plus the offset.
    auto edgeValue = [&container](const std::optional<Edge>& edge, bool horizontal, double sameEdge) {
        std::shared_ptr<const View> reference = edge ? edge->reference.lock() : nullptr;
        if (!reference)
            return kAbsent;
        if (reference.get() == &container)
            return sameEdge + edge->offset;
        gfx::Rect frame = frameInContainer(*reference, container);
        double leading = horizontal ? frame.minX() : frame.minY();
        double trailing = horizontal ? frame.maxX() : frame.maxY();
        double at = edge->anchor == Anchor::Leading ? leading
            : edge->anchor == Anchor::Trailing      ? trailing
                                                    : (leading + trailing) / 2;
        return at + edge->offset;
    };
    // The origin and length on one axis.
    auto place = [&](const std::optional<Edge>& leadingEdge, const std::optional<Edge>& trailingEdge,
                     const std::optional<Edge>& centerEdge, bool horizontal, double containerSize,
                     double currentOrigin, double size) -> std::pair<double, double> {
        double leading = edgeValue(leadingEdge, horizontal, 0);
        double trailing = edgeValue(trailingEdge, horizontal, containerSize);
        double center = edgeValue(centerEdge, horizontal, containerSize / 2);
        // Two fixed edges win over the size and any centre: a left edge at 74 and a right edge at
        // 270 give origin 74 and width 196, and crossed edges give width 0.
        if (!std::isnan(leading) && !std::isnan(trailing))
            return {leading, std::max(0.0, trailing - leading)};
        if (!std::isnan(leading))
            return {leading, size};
        if (!std::isnan(trailing))
            return {trailing - size, size};
        if (!std::isnan(center))
            return {center - size / 2, size};
        return {currentOrigin, size};
    };

    gfx::Rect current = view->frame();
    gfx::Size containerSize = container.bounds().size;
    auto [x, width] = place(m_left, m_right, m_centerX, true, containerSize.width, current.x(),
                            m_width.value_or(current.width()));
    double height = m_height.value_or(current.height());
    if (m_heightEqualsWidth) {
        height = width;
    } else if (m_autoHeight) {
        // autoHeight only changes a Label, measuring its text wrapped at the width just resolved;
        // any other view keeps its set or current height.
        if (const auto* label = dynamic_cast<const Label*>(view.get()))
            height = label->text().empty() ? 0 : gfx::measure(label->text(), label->textStyle(), width).size.height;
    }
    // When both top and bottom are set they decide the height, overriding heightIs,
    // heightEqualToWidth and autoHeight.
    auto [y, resolvedHeight] = place(m_top, m_bottom, m_centerY, false, containerSize.height, current.y(), height);
    view->setFrame({finiteOr(x, 0), finiteOr(y, 0), finiteOr(width, 0), finiteOr(resolvedHeight, 0)});
}

} // namespace ui
