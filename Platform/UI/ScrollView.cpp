/*
 * Scrolls content by moving the view's bounds origin. Direct offset changes, drags and
 * timer-driven glides all end in applyContentOffset, which relays out, moves the indicator bars
 * and tells the refresh views and the delegate. A drag runs beginDragging, dragBy and endDragging
 * in that order. endDragging first lets the refresh views start, which can change the insets. It
 * then picks a resting offset by paging or momentum, clamps it to the inset-aware limits and
 * glides there. One glide at a time is held, stepped by a repeating timer and eased out.
 */
#include "UI/ScrollView.h"

#include <algorithm>
#include <cmath>
#include "Foundation/Clock.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Timer.h"
#include "UI/RefreshFooter.h"
#include "UI/RefreshHeader.h"
#include "UI/UserInput.h"

namespace ui {

namespace {

// One glide step per sixtieth of a second.
constexpr double kFrameInterval = 1.0 / 60;
// Length of the glide after a released drag; an animated setContentOffset uses kAnimationSeconds.
constexpr double kDecelerationSeconds = 0.35;
constexpr double kAnimationSeconds = 0.3;
// How far a released drag carries on, as seconds of its velocity.
constexpr double kMomentumSeconds = 0.3;
// Slower flicks settle on the nearest page; faster ones on the next page in
// the flick's direction.
constexpr double kPageFlickSpeed = 200;
constexpr double kIndicatorThickness = 2.5;
constexpr double kIndicatorMargin = 1;
constexpr double kIndicatorMinimumLength = 36;
constexpr gfx::Color kIndicatorColor = gfx::Color::black(0.35);

// Keeps NaN and infinity out of offsets, sizes, insets and velocities, where they would pass
// through the clamps and arithmetic.
double finiteOrZero(double value)
{
    return std::isfinite(value) ? value : 0;
}

// With offset 450 and pageSize 320, page is 1.41. A slow release rounds to 320, a fast positive
// velocity ceils to 640, and a fast negative one floors to 320.
double restingPage(double offset, double pageSize, double velocity)
{
    double page = offset / pageSize;
    if (std::fabs(velocity) < kPageFlickSpeed)
        return std::round(page) * pageSize;
    return (velocity > 0 ? std::ceil(page) : std::floor(page)) * pageSize;
}

// Indicators start hidden and ignore touches; updateIndicators shows them only while content
// moves.
std::shared_ptr<View> makeIndicator()
{
    auto indicator = View::create();
    indicator->setBackgroundColor(kIndicatorColor);
    indicator->setCornerRadius(kIndicatorThickness / 2);
    indicator->setUserInteractionEnabled(false);
    indicator->setHidden(true);
    return indicator;
}

// Where a bar of an axis lies along it: its start and length in content coordinates.
std::pair<double, double> indicatorSpan(double offset, double visible, double content, double minimum)
{
    // The visible share of the visible length, at least 36 and never longer than the track between
    // the margins; visible 600 with content 1800 gives 200.
    double length = std::max(kIndicatorMinimumLength, visible * visible / content);
    length = std::min(length, visible - 2 * kIndicatorMargin);
    double range = content - visible;
    double progress = range > 0 ? std::clamp((offset - minimum) / range, 0.0, 1.0) : 0;
    // Placed in content coordinates from the current offset, so the bar stays over the visible
    // area; progress 0.5 with length 200 and visible 600 puts it at offset + 1 + 199.
    return {offset + kIndicatorMargin + (visible - 2 * kIndicatorMargin - length) * progress, length};
}

// Cubic ease-out, fast at first and slow at the end; progress 0.5 gives 0.875.
double easeOut(double progress)
{
    double remaining = 1 - std::clamp(progress, 0.0, 1.0);
    return 1 - remaining * remaining * remaining;
}

} // namespace

// The running glide: a straight path from one offset to the other, timed from start over duration,
// with the timer that steps it; owned only through m_glide.
struct ScrollView::Glide {
    gfx::Point from;
    gfx::Point to;
    double start = 0;
    double duration = 0;
    Motion motion = Motion::Deceleration;
    std::shared_ptr<fnd::Timer> timer;
};

std::shared_ptr<ScrollView> ScrollView::create(const gfx::Rect& frame)
{
    return std::shared_ptr<ScrollView>(new ScrollView(frame));
}

ScrollView::ScrollView(const gfx::Rect& frame)
    : View(frame)
    , m_horizontalIndicator(makeIndicator())
    , m_verticalIndicator(makeIndicator())
{
    // Clipping hides content outside the bounds, which are the visible window onto the content.
    setClipsToBounds(true);
    addSubview(m_horizontalIndicator);
    addSubview(m_verticalIndicator);
}

ScrollView::~ScrollView()
{
    // Refresh views can outlive this view, so each one drops its raw pointer to it here.
    for (const auto& view : refreshViews())
        view->forgetScrollView({});
    if (m_glide)
        m_glide->timer->invalidate();
    // A view that goes away in the middle of a drag must not leave the loop tracking.
    if (m_dragging)
        fnd::RunLoop::main().setCurrentMode(fnd::RunLoop::Mode::Default);
}

void ScrollView::setContentSize(gfx::Size size)
{
    // Negative or non-finite sizes become 0; an equal size skips the relayout and redraw.
    size = {std::max(0.0, finiteOrZero(size.width)), std::max(0.0, finiteOrZero(size.height))};
    if (size == m_contentSize)
        return;
    m_contentSize = size;
    setNeedsLayout();
    setNeedsDisplay();
}

void ScrollView::setShowsHorizontalScrollIndicator(bool shows)
{
    m_showsHorizontalIndicator = shows;
    updateIndicators();
}

void ScrollView::setShowsVerticalScrollIndicator(bool shows)
{
    m_showsVerticalIndicator = shows;
    updateIndicators();
}

// A bar shows only while the content is dragged or decelerating, when enabled and when the content
// overflows that axis; an animated setContentOffset does not show it.
void ScrollView::updateIndicators()
{
    bool moving = m_dragging || isDecelerating();
    gfx::Rect visible = bounds();
    bool horizontal = moving && m_showsHorizontalIndicator && m_contentSize.width > visible.width();
    bool vertical = moving && m_showsVerticalIndicator && m_contentSize.height > visible.height();
    m_horizontalIndicator->setHidden(!horizontal);
    m_verticalIndicator->setHidden(!vertical);
    if (horizontal) {
        auto [x, length] = indicatorSpan(visible.x(), visible.width(), m_contentSize.width, minimumContentOffset().x);
        // Pinned within the margin of the visible bottom edge; bringing it to the front keeps it
        // above content subviews added later.
        m_horizontalIndicator->setFrame({x, visible.maxY() - kIndicatorThickness - kIndicatorMargin, length, kIndicatorThickness});
        bringSubviewToFront(*m_horizontalIndicator);
    }
    if (vertical) {
        auto [y, length] = indicatorSpan(visible.y(), visible.height(), m_contentSize.height, minimumContentOffset().y);
        m_verticalIndicator->setFrame({visible.maxX() - kIndicatorThickness - kIndicatorMargin, y, kIndicatorThickness, length});
        bringSubviewToFront(*m_verticalIndicator);
    }
}

void ScrollView::setContentInset(gfx::EdgeInsets inset)
{
    m_contentInset = {finiteOrZero(inset.top), finiteOrZero(inset.left), finiteOrZero(inset.bottom),
                      finiteOrZero(inset.right)};
    setNeedsLayout();
}

// Lets the insets scroll into view: a top inset of 54 gives a minimum y of -54.
gfx::Point ScrollView::minimumContentOffset() const
{
    return {-m_contentInset.left, -m_contentInset.top};
}

// Never below the minimum. Content 1000 high with a bottom inset of 44 in a 667-high view gives a
// maximum y of 377. Content shorter than the view rests at the minimum.
gfx::Point ScrollView::maximumContentOffset() const
{
    gfx::Point minimum = minimumContentOffset();
    gfx::Size size = bounds().size;
    return {std::max(minimum.x, m_contentSize.width + m_contentInset.right - size.width),
            std::max(minimum.y, m_contentSize.height + m_contentInset.bottom - size.height)};
}

void ScrollView::setContentOffset(gfx::Point offset, bool animated)
{
    offset = {finiteOrZero(offset.x), finiteOrZero(offset.y)};
    // Any running glide stops where it is; an animated move to the current offset then does
    // nothing more.
    stopGlide(false);
    if (animated && offset != contentOffset())
        startGlide(offset, Motion::Animation);
    else
        applyContentOffset(offset);
}

// Every offset change ends here; an equal offset returns early, so no scroll callbacks fire.
void ScrollView::applyContentOffset(gfx::Point offset)
{
    if (offset == contentOffset())
        return;
    // Refresh handlers and the delegate run from here and may release this view, so a strong
    // reference holds it until the end.
    std::shared_ptr<View> protect = shared_from_this();
    setBounds({offset, bounds().size});
    setNeedsLayout();
    updateIndicators();
    for (const auto& view : refreshViews())
        view->scrollViewDidScroll({});
    if (std::shared_ptr<ScrollViewDelegate> delegate = m_delegate.lock())
        delegate->scrollViewDidScroll(*this);
}

void ScrollView::setRefreshHeader(std::shared_ptr<RefreshHeader> header)
{
    if (header == m_refreshHeader)
        return;
    // The old header gives back its inset before the new one attaches and adds its own.
    detachRefreshView(m_refreshHeader.get());
    m_refreshHeader = std::move(header);
    if (m_refreshHeader) {
        m_refreshHeader->attach({}, this);
        addSubview(m_refreshHeader);
    }
}

void ScrollView::setRefreshFooter(std::shared_ptr<RefreshFooter> footer)
{
    if (footer == m_refreshFooter)
        return;
    detachRefreshView(m_refreshFooter.get());
    m_refreshFooter = std::move(footer);
    if (m_refreshFooter) {
        m_refreshFooter->attach({}, this);
        addSubview(m_refreshFooter);
    }
}

void ScrollView::detachRefreshView(RefreshView* view)
{
    if (!view)
        return;
    view->attach({}, nullptr);
    view->removeFromSuperview();
}

// A copy of the pointers, so a callback that replaces the header or footer during the loop does
// not disturb it.
std::vector<std::shared_ptr<RefreshView>> ScrollView::refreshViews() const
{
    std::vector<std::shared_ptr<RefreshView>> views;
    if (m_refreshHeader)
        views.push_back(m_refreshHeader);
    if (m_refreshFooter)
        views.push_back(m_refreshFooter);
    return views;
}

// Layout only repositions the refresh views; the indicators move with each offset change instead.
void ScrollView::layoutSubviews()
{
    for (const auto& view : refreshViews())
        view->scrollViewDidLayout({});
}

void ScrollView::beginDragging()
{
    UserInput::Scope input;
    if (!m_scrollEnabled || m_dragging)
        return;
    std::shared_ptr<View> protect = shared_from_this();
    // A finger that catches gliding content holds it where it is.
    stopGlide(false);
    m_dragging = true;
    // Tracking mode lasts for the drag and is restored in endDragging or the destructor.
    fnd::RunLoop::main().setCurrentMode(fnd::RunLoop::Mode::Tracking);
    updateIndicators();
    if (std::shared_ptr<ScrollViewDelegate> delegate = m_delegate.lock())
        delegate->scrollViewWillBeginDragging(*this);
}

void ScrollView::dragBy(gfx::Point fingerMovement)
{
    UserInput::Scope input;
    if (!m_dragging)
        return;
    gfx::Point minimum = minimumContentOffset();
    gfx::Point maximum = maximumContentOffset();
    gfx::Point offset = contentOffset();
    // An axis moves only when its content overflows, or vertically when alwaysBounceVertical is
    // set; a finger moving down 10 lowers offset.y by 10.
    if (maximum.x > minimum.x)
        offset.x -= finiteOrZero(fingerMovement.x);
    if (maximum.y > minimum.y || m_alwaysBounceVertical)
        offset.y -= finiteOrZero(fingerMovement.y);
    // Without bouncing the offset never leaves the limits; with it a drag may pull past them, and
    // the glide after release clamps it back.
    if (!m_bounces) {
        offset.x = std::clamp(offset.x, minimum.x, maximum.x);
        offset.y = std::clamp(offset.y, minimum.y, maximum.y);
    }
    applyContentOffset(offset);
}

void ScrollView::endDragging(gfx::Point velocity)
{
    UserInput::Scope input;
    if (!m_dragging)
        return;
    std::shared_ptr<View> protect = shared_from_this();
    m_dragging = false;
    fnd::RunLoop::main().setCurrentMode(fnd::RunLoop::Mode::Default);
    velocity = {finiteOrZero(velocity.x), finiteOrZero(velocity.y)};
    // A refresh that starts here moves the insets, and so the resting place.
    for (const auto& view : refreshViews())
        view->scrollViewWillEndDragging({});
    // Computed after the refresh views may have changed the insets, so a header that has just
    // started refreshing keeps the content below it.
    gfx::Point target = restingOffset(contentOffset(), velocity);
    std::shared_ptr<ScrollViewDelegate> delegate = m_delegate.lock();
    if (delegate)
        delegate->scrollViewWillEndDragging(*this, velocity, target);
    bool decelerates = target != contentOffset();
    if (delegate)
        delegate->scrollViewDidEndDragging(*this, decelerates);
    // A delegate callback may have started a new drag or glide; then no deceleration starts.
    if (decelerates && !m_dragging && !m_glide)
        startGlide(target, Motion::Deceleration);
    updateIndicators();
}

// Plays a whole drag to an absolute offset: the finger movement is the difference, so moving from
// y 0 to 300 is a movement of -300.
void ScrollView::dragTo(gfx::Point offset, gfx::Point velocity)
{
    beginDragging();
    // beginDragging does nothing when scrolling is disabled.
    if (!m_dragging)
        return;
    gfx::Point current = contentOffset();
    dragBy({current.x - offset.x, current.y - offset.y});
    endDragging(velocity);
}

gfx::Point ScrollView::restingOffset(gfx::Point offset, gfx::Point velocity) const
{
    gfx::Size size = bounds().size;
    gfx::Point target = offset;
    // Paging picks a page on each axis that has a non-zero page size; otherwise content carries on
    // for 0.3 s of its velocity, so 1000 points per second adds 300.
    if (m_pagingEnabled) {
        if (size.width > 0)
            target.x = restingPage(offset.x, size.width, velocity.x);
        if (size.height > 0)
            target.y = restingPage(offset.y, size.height, velocity.y);
    } else {
        target.x += velocity.x * kMomentumSeconds;
        target.y += velocity.y * kMomentumSeconds;
    }
    gfx::Point minimum = minimumContentOffset();
    gfx::Point maximum = maximumContentOffset();
    return {std::clamp(target.x, minimum.x, maximum.x), std::clamp(target.y, minimum.y, maximum.y)};
}

bool ScrollView::isDecelerating() const
{
    return m_glide && m_glide->motion == Motion::Deceleration;
}

void ScrollView::finishDecelerating()
{
    if (isDecelerating())
        stopGlide(true);
}

// setContentOffset stops any glide first, and endDragging starts one only when none exists, so a
// single glide runs at a time.
void ScrollView::startGlide(gfx::Point target, Motion motion)
{
    auto glide = std::make_unique<Glide>();
    glide->from = contentOffset();
    glide->to = target;
    glide->start = fnd::Clock::current().now();
    glide->duration = motion == Motion::Deceleration ? kDecelerationSeconds : kAnimationSeconds;
    glide->motion = motion;
    // The timer holds only a weak pointer, so a pending tick does not keep the view alive and does
    // nothing once it is gone.
    std::weak_ptr<View> weakSelf = weak_from_this();
    // Common mode: content keeps moving while another finger drags elsewhere.
    glide->timer = fnd::Timer::schedule(kFrameInterval, true, [weakSelf](fnd::Timer&) {
        if (std::shared_ptr<View> self = weakSelf.lock())
            static_cast<ScrollView&>(*self).stepGlide();
    }, fnd::RunLoop::Mode::Common);
    m_glide = std::move(glide);
}

void ScrollView::stepGlide()
{
    if (!m_glide)
        return;
    double progress = (fnd::Clock::current().now() - m_glide->start) / m_glide->duration;
    // Ends at or past the duration; the negated test also ends on a NaN progress.
    if (!(progress < 1)) {
        stopGlide(true);
        return;
    }
    double eased = easeOut(progress);
    gfx::Point from = m_glide->from;
    gfx::Point to = m_glide->to;
    // Halfway through, eased progress 0.875 moves a glide from 0 to 400 to 350.
    applyContentOffset({from.x + (to.x - from.x) * eased, from.y + (to.y - from.y) * eased});
}

// With complete false the content stays where the last step left it and no delegate is told. With
// true it jumps to the target and reports the end matching the motion.
void ScrollView::stopGlide(bool complete)
{
    if (!m_glide)
        return;
    // m_glide is cleared before any callback, so isDecelerating is false and calls made from
    // inside see no glide.
    std::unique_ptr<Glide> glide = std::move(m_glide);
    glide->timer->invalidate();
    updateIndicators();
    if (!complete)
        return;
    std::shared_ptr<View> protect = shared_from_this();
    applyContentOffset(glide->to);
    updateIndicators();
    std::shared_ptr<ScrollViewDelegate> delegate = m_delegate.lock();
    if (!delegate)
        return;
    if (glide->motion == Motion::Deceleration)
        delegate->scrollViewDidEndDecelerating(*this);
    else
        delegate->scrollViewDidEndScrollingAnimation(*this);
}

// Touches that reach the scroll view stop here, as on the phone: a screen
// does not see taps on its lists.
void ScrollView::touchesBegan(const Touch&) {}
void ScrollView::touchesMoved(const Touch&) {}
void ScrollView::touchesEnded(const Touch&) {}
void ScrollView::touchesCancelled(const Touch&) {}

} // namespace ui
