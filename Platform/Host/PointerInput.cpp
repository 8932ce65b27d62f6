#include "Host/PointerInput.h"

#include <cmath>

#include "UI/PickerView.h"
#include "UI/ScrollView.h"
#include "UI/Window.h"

namespace host {

namespace {

// How far a pressed pointer moves before the press becomes a drag.
constexpr double kDragSlop = 8;
// A pointer that rested this long before its release lifts without speed.
constexpr double kRestSeconds = 0.1;
// The weight of the newest movement in the smoothed speed.
constexpr double kSpeedSmoothing = 0.7;

// The nearest scroll view at or above `view` that can move along the drag;
// none when a picker wheel comes first, as the wheel follows the finger itself.
ui::ScrollView* scrollViewFor(ui::View* view, gfx::Point movement)
{
    const bool vertical = std::fabs(movement.y) >= std::fabs(movement.x);
    for (; view; view = view->superview()) {
        if (dynamic_cast<ui::PickerView*>(view))
            return nullptr;
        auto* scrollView = dynamic_cast<ui::ScrollView*>(view);
        if (!scrollView || !scrollView->isScrollEnabled())
            continue;
        const gfx::Point minimum = scrollView->minimumContentOffset();
        const gfx::Point maximum = scrollView->maximumContentOffset();
        if (vertical ? (maximum.y > minimum.y || scrollView->alwaysBounceVertical()) : maximum.x > minimum.x)
            return scrollView;
    }
    return nullptr;
}

} // namespace

void PointerInput::press(gfx::Point point, double seconds)
{
    ui::Window* key = ui::Window::keyWindow();
    if (!key)
        return;
    m_window = std::static_pointer_cast<ui::Window>(key->shared_from_this());
    m_scrollView.reset();
    m_dragging = false;
    m_start = m_last = point;
    m_lastSeconds = seconds;
    m_velocity = {};
    m_window->touchBegan(point);
}

void PointerInput::move(gfx::Point point, double seconds)
{
    if (!m_window)
        return;
    const gfx::Point step{point.x - m_last.x, point.y - m_last.y};
    if (const double elapsed = seconds - m_lastSeconds; elapsed > 0) {
        m_velocity = {kSpeedSmoothing * step.x / elapsed + (1 - kSpeedSmoothing) * m_velocity.x,
                      kSpeedSmoothing * step.y / elapsed + (1 - kSpeedSmoothing) * m_velocity.y};
    }
    m_last = point;
    m_lastSeconds = seconds;
    if (m_dragging) {
        if (auto scrollView = std::static_pointer_cast<ui::ScrollView>(m_scrollView.lock()))
            scrollView->dragBy(step);
        return;
    }
    // A touch a long press has taken stays with it, as the phone's does.
    if (std::hypot(point.x - m_start.x, point.y - m_start.y) > kDragSlop && !m_window->isTouchTaken()
        && startDragging(point))
        return;
    m_window->touchMoved(point);
}

bool PointerInput::startDragging(gfx::Point point)
{
    const gfx::Point movement{point.x - m_start.x, point.y - m_start.y};
    ui::ScrollView* scrollView = scrollViewFor(m_window->hitTest(m_start), movement);
    if (!scrollView)
        return false;
    std::shared_ptr<ui::View> keep = scrollView->shared_from_this();
    m_window->touchCancelled();
    scrollView->beginDragging();
    if (!scrollView->isDragging())
        return false;
    m_scrollView = keep;
    m_dragging = true;
    scrollView->dragBy(movement);
    return true;
}

void PointerInput::release(gfx::Point point, double seconds)
{
    if (!m_window)
        return;
    std::shared_ptr<ui::Window> window = std::move(m_window);
    if (!m_dragging) {
        window->touchEnded(point);
        return;
    }
    m_dragging = false;
    if (auto scrollView = std::static_pointer_cast<ui::ScrollView>(m_scrollView.lock())) {
        const bool rested = seconds - m_lastSeconds > kRestSeconds;
        // The content moves against the finger.
        const gfx::Point velocity = rested ? gfx::Point{} : gfx::Point{-m_velocity.x, -m_velocity.y};
        scrollView->dragBy({point.x - m_last.x, point.y - m_last.y});
        scrollView->endDragging(velocity);
    }
}

void PointerInput::wheel(gfx::Point at, gfx::Point fingerMovement)
{
    ui::Window* key = ui::Window::keyWindow();
    if (!key || m_window)
        return;
    ui::ScrollView* scrollView = scrollViewFor(key->hitTest(at), fingerMovement);
    if (!scrollView)
        return;
    std::shared_ptr<ui::View> keep = scrollView->shared_from_this();
    scrollView->beginDragging();
    scrollView->dragBy(fingerMovement);
    scrollView->endDragging();
}

} // namespace host
