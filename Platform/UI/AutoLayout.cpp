/*
 * Keeps per-view constraint records in first-use order and resolves those inside a given
 * container. autoHeight measures the container from one tracked bottom view.
 */
#include "UI/AutoLayout.h"

#include <algorithm>
#include "UI/View.h"

namespace ui {

ViewLayout& AutoLayout::layout(View& view)
{
    // Views that have gone leave their constraints behind; drop those first.
    std::erase_if(m_layouts, [](const auto& entry) { return entry->hasExpired(); });
    for (const auto& entry : m_layouts) {
        if (entry->isFor(view))
            return *entry;
    }
    // Stored through unique_ptr, so references already handed out stay valid when the vector
    // grows.
    m_layouts.push_back(std::make_unique<ViewLayout>(view));
    return *m_layouts.back();
}

void AutoLayout::setupAutoHeight(View& bottomView, double bottomMargin)
{
    m_bottomView = bottomView.shared_from_this();
    m_bottomMargin = bottomMargin;
}

void AutoLayout::apply(const View& container) const
{
    for (const auto& entry : m_layouts) {
        if (entry->isInside(container))
            entry->resolve(container);
    }
}

std::optional<double> AutoLayout::autoHeight(const View& container) const
{
    std::shared_ptr<const View> bottom = m_bottomView.lock();
    if (!bottom)
        return std::nullopt;
    double bottomEdge = bottom->frame().maxY();
    // When the bottom view sits deeper than the container, its bottom edge is converted through
    // window coordinates into the container's.
    if (const View* parent = bottom->superview(); parent && parent != &container)
        bottomEdge = container.convertFromWindow(parent->convertToWindow(gfx::Point{0, bottomEdge})).y;
    // A bottom view ending at 100 with margin 12 gives 112; a negative result clamps to 0.
    return std::max(0.0, bottomEdge + m_bottomMargin);
}

} // namespace ui
