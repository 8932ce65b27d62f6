#pragma once
#include <memory>
#include <vector>
#include "UI/ScrollViewDelegate.h"
#include "UI/View.h"

namespace fnd {
class Timer;
}

// A view whose content is larger than its frame and moves under a finger: the
// content offset is the origin of its bounds. A drag comes from outside (the
// window host turns mouse drags into it, the driver scripts it) through
// beginDragging/dragBy/endDragging; while the finger is down the main run loop
// is in Tracking mode, so only Common-mode timers fire. After the finger lifts
// the content glides on to where it comes to rest (the nearest page when paging)
// on Common-mode timers, so virtual time moves it in tests. The delegate is held
// weakly. The scroll view owns its refresh header and footer.
namespace ui {

class RefreshFooter;
class RefreshHeader;
class RefreshView;

class ScrollView : public View {
public:
    static std::shared_ptr<ScrollView> create(const gfx::Rect& frame = {});
    ~ScrollView() override;

    gfx::Size contentSize() const { return m_contentSize; }
    void setContentSize(gfx::Size size);
    gfx::Point contentOffset() const { return bounds().origin; }
    // Not clamped, as on the phone. Stops a glide in progress; animated moves
    // end with scrollViewDidEndScrollingAnimation.
    void setContentOffset(gfx::Point offset, bool animated = false);
    gfx::EdgeInsets contentInset() const { return m_contentInset; }
    void setContentInset(gfx::EdgeInsets inset);
    // The offsets the content rests between (insets included).
    gfx::Point minimumContentOffset() const;
    gfx::Point maximumContentOffset() const;

    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled) { m_scrollEnabled = enabled; }
    bool isPagingEnabled() const { return m_pagingEnabled; }
    void setPagingEnabled(bool enabled) { m_pagingEnabled = enabled; }
    // Whether a drag may pull the content past its ends (and it springs back).
    bool bounces() const { return m_bounces; }
    void setBounces(bool bounces) { m_bounces = bounces; }
    // Lets a vertical drag move content that is no taller than the view (lists
    // do, so that a short list can still be pulled to refresh).
    bool alwaysBounceVertical() const { return m_alwaysBounceVertical; }
    void setAlwaysBounceVertical(bool bounces) { m_alwaysBounceVertical = bounces; }
    bool showsHorizontalScrollIndicator() const { return m_showsHorizontalIndicator; }
    void setShowsHorizontalScrollIndicator(bool shows);
    bool showsVerticalScrollIndicator() const { return m_showsVerticalIndicator; }
    void setShowsVerticalScrollIndicator(bool shows);

    void setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) { m_delegate = std::move(delegate); }
    ScrollViewDelegate* delegate() const { return m_delegate.lock().get(); }

    // The pull-to-refresh header and the load-more footer; setting one
    // replaces (and detaches) the one before. nullptr removes it.
    RefreshHeader* refreshHeader() const { return m_refreshHeader.get(); }
    void setRefreshHeader(std::shared_ptr<RefreshHeader> header);
    RefreshFooter* refreshFooter() const { return m_refreshFooter.get(); }
    void setRefreshFooter(std::shared_ptr<RefreshFooter> footer);

    // A finger on the content. dragBy takes the finger's movement (down is
    // positive y), so the offset moves the other way. A drag on a view whose
    // scrolling is off does nothing. velocity is in points per second. Each
    // call is a person's input (UserInput), as the finger's.
    void beginDragging();
    void dragBy(gfx::Point fingerMovement);
    void endDragging(gfx::Point velocity = {});
    // A whole drag: down, move so the offset reaches `offset`, lift.
    void dragTo(gfx::Point offset, gfx::Point velocity = {});
    bool isDragging() const { return m_dragging; }
    bool isDecelerating() const;

    void touchesBegan(const Touch& touch) override;
    void touchesMoved(const Touch& touch) override;
    void touchesEnded(const Touch& touch) override;
    void touchesCancelled(const Touch& touch) override;

protected:
    explicit ScrollView(const gfx::Rect& frame);
    void layoutSubviews() override;

private:
    friend class DriverAccess;
    enum class Motion { Deceleration, Animation };
    struct Glide;

    // Moves the content and tells the refresh views and the delegate.
    void applyContentOffset(gfx::Point offset);
    gfx::Point restingOffset(gfx::Point offset, gfx::Point velocity) const;
    void startGlide(gfx::Point target, Motion motion);
    void stepGlide();
    // Ends a glide: at its target when `complete`, where it is otherwise.
    void stopGlide(bool complete);
    // Brings a glide after a drag to rest at once (didEndDecelerating; DriverAccess).
    void finishDecelerating();
    void detachRefreshView(RefreshView* view);
    // Shows the scroll bars while the content moves under a finger or glides on after one.
    void updateIndicators();
    // The header and the footer, for telling both of a change. Held strongly:
    // one's handler may replace the other while the list is being told.
    std::vector<std::shared_ptr<RefreshView>> refreshViews() const;

    gfx::Size m_contentSize;
    gfx::EdgeInsets m_contentInset;
    bool m_scrollEnabled = true;
    bool m_pagingEnabled = false;
    bool m_bounces = true;
    bool m_alwaysBounceVertical = false;
    bool m_showsHorizontalIndicator = true;
    bool m_showsVerticalIndicator = true;
    bool m_dragging = false;
    std::weak_ptr<ScrollViewDelegate> m_delegate;
    std::shared_ptr<RefreshHeader> m_refreshHeader;
    std::shared_ptr<RefreshFooter> m_refreshFooter;
    std::unique_ptr<Glide> m_glide;
    std::shared_ptr<View> m_horizontalIndicator;
    std::shared_ptr<View> m_verticalIndicator;
};

} // namespace ui
