#pragma once
#include "Graphics/Geometry.h"

// What a scroll view tells the object that watches it, in the platform's
// order: a drag is willBeginDragging, didScroll as it moves, willEndDragging
// and didEndDragging when the finger lifts, then, when the content moves on by
// itself, didScroll as it goes and didEndDecelerating where it rests. An
// animated setContentOffset ends with didEndScrollingAnimation. Every call is
// optional; the defaults do nothing.
namespace ui {

class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;

    virtual void scrollViewDidScroll(ScrollView&) {}
    virtual void scrollViewWillBeginDragging(ScrollView&) {}
    // `targetContentOffset` is where the content will come to rest; the
    // delegate may move it.
    virtual void scrollViewWillEndDragging(ScrollView&, gfx::Point /*velocity*/, gfx::Point& /*targetContentOffset*/) {}
    virtual void scrollViewDidEndDragging(ScrollView&, bool /*willDecelerate*/) {}
    virtual void scrollViewDidEndDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndScrollingAnimation(ScrollView&) {}
};

} // namespace ui
