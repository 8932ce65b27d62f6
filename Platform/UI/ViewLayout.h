#pragma once
#include <memory>
#include <optional>
#include "Graphics/Geometry.h"

// The chained constraints of one view, each relative to its container (the
// superview) or to a sibling. The reference decides the meaning: a space to
// the container is measured from the container's same edge, a space to a
// sibling from the sibling's facing edge.
//
//   layout(projectName).topEqualToView(*projectImage).leftSpaceToView(*projectImage, 14)
//       .rightSpaceToView(*contentView, 50).autoHeight();
//
// Two of left, right and width fix the horizontal place (left and width by
// default, keeping the current width); likewise vertically. autoHeight() sizes
// a label to its text at the width it gets (0 for no text). Hidden views keep
// their place. An AutoLayout owns these and resolves them.
namespace ui {

class View;

class ViewLayout {
public:
    ViewLayout& leftSpaceToView(const View& reference, double space);
    ViewLayout& rightSpaceToView(const View& reference, double space);
    ViewLayout& topSpaceToView(const View& reference, double space);
    ViewLayout& bottomSpaceToView(const View& reference, double space);
    ViewLayout& leftEqualToView(const View& reference);
    ViewLayout& rightEqualToView(const View& reference);
    ViewLayout& topEqualToView(const View& reference);
    ViewLayout& bottomEqualToView(const View& reference);
    ViewLayout& centerXEqualToView(const View& reference, double offset = 0);
    ViewLayout& centerYEqualToView(const View& reference, double offset = 0);
    ViewLayout& widthIs(double width);
    ViewLayout& heightIs(double height);
    ViewLayout& heightEqualToWidth();
    ViewLayout& autoHeight();

    // Places the view in `container` (its superview) from the constraints.
    void resolve(const View& container) const;
    bool isFor(const View& view) const;
    // Whether the view is a subview of `container` right now.
    bool isInside(const View& container) const;
    bool hasExpired() const { return m_view.expired(); }

    // Public for AutoLayout's container; the view must be owned by a shared_ptr.
    explicit ViewLayout(View& view);

private:
    enum class Anchor { Leading, Trailing, Center };
    struct Edge {
        std::weak_ptr<const View> reference;
        // Which edge of the reference: its leading one (left/top), trailing one
        // (right/bottom) or its centre; a container always gives its own same edge.
        Anchor anchor = Anchor::Leading;
        double offset = 0;
    };

    std::weak_ptr<View> m_view;
    std::optional<Edge> m_left;
    std::optional<Edge> m_right;
    std::optional<Edge> m_centerX;
    std::optional<Edge> m_top;
    std::optional<Edge> m_bottom;
    std::optional<Edge> m_centerY;
    std::optional<double> m_width;
    std::optional<double> m_height;
    bool m_heightEqualsWidth = false;
    bool m_autoHeight = false;
};

} // namespace ui
