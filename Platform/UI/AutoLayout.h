#pragma once
#include <memory>
#include <optional>
#include <vector>
#include "UI/ViewLayout.h"

// The layout helper of one container view: the constraints of its subviews,
// resolved in the order the views were first given constraints (so a view may
// refer to any view constrained before it), and optionally the container's own
// height, ending a margin below one of them. A table cell holds one for its
// content view; another view that wants it holds one and calls apply() from its
// layoutSubviews().
namespace ui {

class View;

class AutoLayout {
public:
    // The constraints of `view`, made on first use.
    ViewLayout& layout(View& view);
    // The container's height ends `bottomMargin` below the bottom of `bottomView`.
    void setupAutoHeight(View& bottomView, double bottomMargin);

    // Places every constrained subview that is still in `container`.
    void apply(const View& container) const;
    // The height set up with setupAutoHeight, from the frames as they are now
    // (apply first); nullopt without one.
    std::optional<double> autoHeight(const View& container) const;

private:
    std::vector<std::unique_ptr<ViewLayout>> m_layouts;
    std::weak_ptr<const View> m_bottomView;
    double m_bottomMargin = 0;
};

} // namespace ui
