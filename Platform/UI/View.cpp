/*
 * Manages a view tree: frames, bounds origins and transforms place each view, and each geometry or
 * appearance change marks the area it paints, walked up to the window through markInWindow. Layout
 * runs top-down over flagged views, focus lives in one process-wide weak slot with the keyboard
 * following it, and animate() records alpha changes made in its block and replays them as timed
 * fades. Superviews own subviews through shared_ptr while subviews point back with a raw pointer,
 * which detaching and the destructor clear.
 */
#include "UI/View.h"

#include <algorithm>
#include "Foundation/Clock.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Timer.h"
#include "UI/GestureRecognizer.h"
#include "UI/Keyboard.h"
#include "UI/ViewController.h"
#include "UI/Window.h"

namespace ui {

namespace {

std::weak_ptr<View>& firstResponderSlot()
{
    // Held weakly: a destroyed focused view leaves no first responder.
    static std::weak_ptr<View> slot;
    return slot;
}

// An alpha change made inside an animation block: shown as a fade.
struct Fade {
    std::weak_ptr<View> view;
    double from = 1;
    double to = 1;
};

// Where setAlpha() records its changes while an animation block runs.
std::vector<Fade>* g_recordedFades = nullptr;

// About thirty fade steps a second.
constexpr double kFadeFrameSeconds = 1.0 / 30;

// Steps the fades on the clock (in Common mode, so they go on while a finger
// drags); finishFades() lands each on its final value.
std::shared_ptr<fnd::Timer> runFades(const std::vector<Fade>& fades, double duration)
{
    // The block already set the final alpha, so each fade first goes back to its start.
    for (const Fade& fade : fades)
        if (auto view = fade.view.lock())
            view->setAlpha(fade.from);
    double start = fnd::Clock::current().now();
    return fnd::Timer::schedule(kFadeFrameSeconds, true, [fades, start, duration](fnd::Timer&) {
        // E.g. 0.15 s into a 0.3 s fade from 1 to 0, progress is 0.5 and alpha 0.5.
        double progress = std::min(1.0, (fnd::Clock::current().now() - start) / duration);
        for (const Fade& fade : fades)
            if (auto view = fade.view.lock())
                view->setAlpha(fade.from + (fade.to - fade.from) * progress);
    }, fnd::RunLoop::Mode::Common);
}

void finishFades(const std::vector<Fade>& fades, fnd::Timer& stepper)
{
    // Stepping stops before the final values are set, so no late step overwrites them.
    stepper.invalidate();
    for (const Fade& fade : fades)
        if (auto view = fade.view.lock())
            view->setAlpha(fade.to);
}

} // namespace

std::shared_ptr<View> View::create(const gfx::Rect& frame)
{
    return std::shared_ptr<View>(new View(frame));
}

View::View(const gfx::Rect& frame) : m_frame(frame) {}

View::~View()
{
    // Clears the raw back-pointers so surviving subviews don't point at this view.
    for (const auto& subview : m_subviews)
        subview->m_superview = nullptr;
    for (const auto& recognizer : m_gestureRecognizers)
        recognizer->setView({}, nullptr);
}

void View::setFrame(const gfx::Rect& frame)
{
    // The given frame includes the transform's translation, which is removed before storing.
    gfx::Rect untransformed = frame.offsetBy(-m_transform.tx, -m_transform.ty);
    if (untransformed == m_frame)
        return;
    if (untransformed.size != m_frame.size)
        setNeedsLayout();
    // Marked before and after the move, so both the old and the new area get repainted.
    markPaintedArea();
    m_frame = untransformed;
    markPaintedArea();
}

void View::setBounds(const gfx::Rect& bounds)
{
    if (bounds == this->bounds())
        return;
    markPaintedArea();
    m_boundsOrigin = bounds.origin;
    gfx::Point center = m_frame.center();
    if (bounds.size != m_frame.size) {
        // Like the platform, a new bounds size keeps the centre where it was.
        m_frame = {center.x - bounds.width() / 2, center.y - bounds.height() / 2, bounds.width(), bounds.height()};
        setNeedsLayout();
    }
    markPaintedArea();
}

void View::setCenter(gfx::Point center)
{
    gfx::Rect moved = frame();
    moved.origin = {center.x - moved.width() / 2, center.y - moved.height() / 2};
    setFrame(moved);
}

void View::setTransform(gfx::Transform transform)
{
    if (transform == m_transform)
        return;
    markPaintedArea();
    m_transform = transform;
    markPaintedArea();
}

void View::setBackgroundColor(gfx::Color color)
{
    if (color == m_backgroundColor)
        return;
    m_backgroundColor = color;
    setNeedsDisplay();
}

void View::setAlpha(double alpha)
{
    alpha = std::clamp(alpha, 0.0, 1.0);
    if (alpha == m_alpha)
        return;
    // Inside an animate() block the change is also recorded as a fade from the old value.
    if (g_recordedFades)
        g_recordedFades->push_back({weak_from_this(), m_alpha, alpha});
    m_alpha = alpha;
    markPaintedArea();
}

void View::setHidden(bool hidden)
{
    if (hidden == m_hidden)
        return;
    m_hidden = hidden;
    markPaintedArea();
}

void View::setClipsToBounds(bool clips)
{
    if (clips == m_clipsToBounds)
        return;
    markPaintedArea();
    m_clipsToBounds = clips;
    markPaintedArea();
}

void View::setCornerRadius(double radius)
{
    m_cornerRadius = std::max(0.0, radius);
    setNeedsDisplay();
}

void View::setBorderWidth(double width)
{
    m_borderWidth = std::max(0.0, width);
    setNeedsDisplay();
}

void View::setBorderColor(gfx::Color color)
{
    m_borderColor = color;
    setNeedsDisplay();
}

// Depth-first: this view, then each subview tree in order; the first match wins.
View* View::findView(const std::function<bool(const View&)>& matches)
{
    if (matches(*this))
        return this;
    for (const auto& subview : m_subviews) {
        if (View* found = subview->findView(matches))
            return found;
    }
    return nullptr;
}

View* View::viewWithTag(long tag)
{
    return findView([tag](const View& view) { return view.m_tag == tag; });
}

View* View::viewNamed(const std::string& name)
{
    return findView([&name](const View& view) { return view.m_name == name; });
}

View* View::viewWithVisibleText(const std::string& text)
{
    return findView([&text](const View& view) { return view.visibleText() == text; });
}

void View::addSubview(std::shared_ptr<View> view)
{
    insertSubview(std::move(view), m_subviews.size());
}

void View::insertSubview(std::shared_ptr<View> view, size_t index)
{
    // Refuses null, this view itself and any ancestor of it, which would make a cycle.
    if (!view || view.get() == this || isDescendantOf(*view))
        return;
    if (view->m_superview) {
        // Marks the old place before the view moves.
        view->markPaintedArea();
        view->m_superview->detachSubview(*view);
    }
    view->m_superview = this;
    View& added = *view;
    // An index past the end appends.
    m_subviews.insert(m_subviews.begin() + static_cast<long>(std::min(index, m_subviews.size())), std::move(view));
    setNeedsLayout();
    added.markPaintedArea();
}

void View::removeFromSuperview()
{
    if (!m_superview)
        return;
    // Resigning focus runs callbacks that may release or remove this view, so it is kept alive and
    // its superview checked again.
    std::shared_ptr<View> protect = shared_from_this();
    // A focused field that leaves the screen gives up the keyboard.
    if (View* focused = firstResponder(); focused && focused->isDescendantOf(*this))
        focused->resignFirstResponder();
    if (m_superview) {
        markPaintedArea();
        m_superview->detachSubview(*this);
    }
}

void View::detachSubview(const View& view)
{
    auto found = std::find_if(m_subviews.begin(), m_subviews.end(),
                              [&view](const auto& subview) { return subview.get() == &view; });
    if (found == m_subviews.end())
        return;
    (*found)->m_superview = nullptr;
    // The back-pointer is cleared first because erasing may destroy the view.
    m_subviews.erase(found);
}

void View::bringSubviewToFront(const View& view)
{
    auto found = std::find_if(m_subviews.begin(), m_subviews.end(),
                              [&view](const auto& subview) { return subview.get() == &view; });
    if (found == m_subviews.end())
        return;
    // Rotation moves the view to the end, drawn last and hit first, and keeps the others' order.
    std::rotate(found, found + 1, m_subviews.end());
    m_subviews.back()->markPaintedArea();
}

void View::sendSubviewToBack(const View& view)
{
    auto found = std::find_if(m_subviews.begin(), m_subviews.end(),
                              [&view](const auto& subview) { return subview.get() == &view; });
    if (found == m_subviews.end())
        return;
    // Moves the view to the front of the list, beneath its siblings.
    std::rotate(m_subviews.begin(), found, found + 1);
    m_subviews.front()->markPaintedArea();
}

bool View::isDescendantOf(const View& ancestor) const
{
    // Counts a view as its own descendant.
    for (const View* view = this; view; view = view->m_superview) {
        if (view == &ancestor)
            return true;
    }
    return false;
}

Window* View::window() const
{
    const View* top = this;
    while (top->m_superview)
        top = top->m_superview;
    // Null when the topmost ancestor is not a Window.
    return dynamic_cast<Window*>(const_cast<View*>(top));
}

gfx::Point View::convertToWindow(gfx::Point point) const
{
    // Adds each view's frame origin minus its bounds origin, stopping below the window, whose own
    // frame is not applied.
    for (const View* view = this; view && !dynamic_cast<const Window*>(view); view = view->m_superview) {
        gfx::Rect frame = view->frame();
        point = {point.x - view->m_boundsOrigin.x + frame.x(), point.y - view->m_boundsOrigin.y + frame.y()};
    }
    return point;
}

gfx::Rect View::convertToWindow(const gfx::Rect& rect) const
{
    return {convertToWindow(rect.origin), rect.size};
}

gfx::Point View::convertFromWindow(gfx::Point point) const
{
    gfx::Point origin = convertToWindow(gfx::Point{0, 0});
    // Only translations are involved, so subtracting the view's window origin inverts the
    // conversion.
    return {point.x - origin.x, point.y - origin.y};
}

void View::setNeedsLayout()
{
    m_needsLayout = true;
    // The window-wide flag lets layoutIfNeeded know a view was flagged during its pass.
    if (Window* inWindow = window())
        inWindow->m_layoutPending = true;
}

void View::layoutIfNeeded()
{
    // Only a window without a superview uses the pending flag for a second pass.
    auto* asWindow = m_superview ? nullptr : dynamic_cast<Window*>(this);
    if (asWindow)
        asWindow->m_layoutPending = false;
    layOutFlaggedViews();
    // Laying out flags the subviews it resizes, which this same pass reaches
    // later; a view flagged after the pass went by needs one more. A layout
    // that keeps flagging waits for the next frame.
    if (asWindow && asWindow->m_layoutPending) {
        asWindow->m_layoutPending = false;
        layOutFlaggedViews();
    }
}

void View::layOutFlaggedViews()
{
    if (m_needsLayout) {
        m_needsLayout = false;
        // The flag is cleared before layoutSubviews, so a layout that flags this view again is
        // caught by the window's second pass.
        layoutSubviews();
        if (m_viewController)
            m_viewController->viewDidLayoutSubviews();
    }
    // A copy: layout may add or remove subviews.
    const auto subviews = m_subviews;
    for (const auto& subview : subviews)
        subview->layOutFlaggedViews();
}

gfx::Size View::sizeThatFits(gfx::Size) const
{
    // By default a view fits its current size, so sizeToFit() changes nothing.
    return m_frame.size;
}

void View::sizeToFit()
{
    gfx::Rect resized = frame();
    resized.size = sizeThatFits(resized.size);
    setFrame(resized);
}

void View::setNeedsDisplay()
{
    setNeedsDisplayInRect(drawingBounds());
}

void View::setNeedsDisplayInRect(const gfx::Rect& rect)
{
    markInWindow(this, rect);
}

gfx::Rect View::paintedArea() const
{
    const gfx::Rect placed = frame();
    // A view whose bounds limit drawing paints only within its frame.
    if (boundsLimitDrawing())
        return placed;
    gfx::Rect content = drawingBounds();
    for (const auto& subview : m_subviews) {
        // Hidden subviews and those below kMinimumVisibleAlpha add nothing; the rest extend the
        // area, converted to the superview's coordinates below.
        if (!subview->m_hidden && subview->m_alpha >= kMinimumVisibleAlpha)
            content = content.united(subview->paintedArea());
    }
    return placed.united(content.offsetBy(placed.x() - m_boundsOrigin.x, placed.y() - m_boundsOrigin.y));
}

void View::markPaintedArea()
{
    // Without a superview the view's own drawing bounds are marked instead.
    if (m_superview)
        markInWindow(m_superview, paintedArea());
    else
        markInWindow(this, drawingBounds());
}

void View::markInWindow(View* view, gfx::Rect rect)
{
    for (; view; view = view->m_superview) {
        if (view->boundsLimitDrawing())
            rect = rect.intersection(view->bounds());
        if (rect.isEmpty())
            return;
        if (!view->m_superview) {
            if (auto* window = dynamic_cast<Window*>(view))
                window->markChanged(rect);
            return;
        }
        const gfx::Rect placed = view->frame();
        rect = rect.offsetBy(placed.x() - view->m_boundsOrigin.x, placed.y() - view->m_boundsOrigin.y);
    }
}

bool View::pointInside(gfx::Point point) const
{
    return bounds().contains(point);
}

View* View::hitTest(gfx::Point point)
{
    if (m_hidden || !m_userInteractionEnabled || m_alpha < kMinimumVisibleAlpha || !pointInside(point))
        return nullptr;
    // Front-most subviews are tried first, with the point converted into each subview's bounds
    // coordinates.
    for (auto it = m_subviews.rbegin(); it != m_subviews.rend(); ++it) {
        const View& subview = **it;
        gfx::Rect frame = subview.frame();
        gfx::Point inSubview{point.x - frame.x() + subview.m_boundsOrigin.x, point.y - frame.y() + subview.m_boundsOrigin.y};
        if (View* hit = (*it)->hitTest(inSubview))
            return hit;
    }
    // No subview took it, so this view is the hit.
    return this;
}

Responder* View::nextResponder() const
{
    // A view controller, when set, comes before the superview in the responder chain.
    if (m_viewController)
        return m_viewController;
    return m_superview;
}

void View::addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer)
{
    if (!recognizer || recognizer->view() == this)
        return;
    for (const auto& existing : m_gestureRecognizers) {
        // A recognizer equal by sameAs to one already here is not added twice.
        if (existing->sameAs(*recognizer))
            return;
    }
    // A recognizer lives on one view; it is taken off its previous view first.
    if (View* previous = recognizer->view())
        previous->removeGestureRecognizer(*recognizer);
    recognizer->setView({}, this);
    m_gestureRecognizers.push_back(std::move(recognizer));
}

void View::removeGestureRecognizer(const GestureRecognizer& recognizer)
{
    auto found = std::find_if(m_gestureRecognizers.begin(), m_gestureRecognizers.end(),
                              [&recognizer](const auto& existing) { return existing.get() == &recognizer; });
    if (found == m_gestureRecognizers.end())
        return;
    (*found)->setView({}, nullptr);
    m_gestureRecognizers.erase(found);
}

View* View::firstResponder()
{
    return firstResponderSlot().lock().get();
}

bool View::isFirstResponder() const
{
    return firstResponder() == this;
}

bool View::becomeFirstResponder()
{
    // Refused for views that cannot take focus or are outside a window; an already focused view
    // returns true without callbacks.
    if (!canBecomeFirstResponder() || !window())
        return false;
    if (isFirstResponder())
        return true;
    std::shared_ptr<View> self = shared_from_this();
    if (std::shared_ptr<View> previous = firstResponderSlot().lock()) {
        // The slot is cleared before the previous view's callback so it no longer sees itself
        // focused.
        firstResponderSlot().reset();
        previous->didResignFirstResponder();
    }
    firstResponderSlot() = self;
    // Its callback may move focus elsewhere, so focus is checked again before showing the
    // keyboard.
    didBecomeFirstResponder();
    // Moving focus between two fields keeps the keyboard up (and announces it again).
    if (isFirstResponder() && showsKeyboard())
        Keyboard::shared().show();
    else
        Keyboard::shared().hide();
    return true;
}

bool View::resignFirstResponder()
{
    if (!isFirstResponder())
        return true;
    std::shared_ptr<View> self = shared_from_this();
    firstResponderSlot().reset();
    didResignFirstResponder();
    // The keyboard stays up if a callback focused another view meanwhile.
    if (!firstResponder())
        Keyboard::shared().hide();
    return true;
}

bool View::endEditing(bool)
{
    View* focused = firstResponder();
    // Only focus inside this view's subtree is resigned.
    if (!focused || !focused->isDescendantOf(*this))
        return true;
    return focused->resignFirstResponder();
}

void View::animate(double duration, const std::function<void()>& changes, std::function<void(bool)> completion)
{
    duration = std::max(0.0, duration);
    std::vector<Fade> fades;
    if (changes) {
        // Saving the outer recording pointer lets animate() blocks nest, each collecting its own
        // fades.
        std::vector<Fade>* outer = g_recordedFades;
        g_recordedFades = &fades;
        changes();
        g_recordedFades = outer;
    }
    if (fades.empty() || duration == 0) {
        // Without fades, or with zero duration, the changes stand as made and the completion still
        // runs after the duration.
        if (completion)
            fnd::RunLoop::main().after(duration, [completion = std::move(completion)] { completion(true); });
        return;
    }
    std::shared_ptr<fnd::Timer> stepper = runFades(fades, duration);
    // When the duration is up, fades land on their final values and the completion reports true.
    fnd::RunLoop::main().after(duration, [fades = std::move(fades), stepper, completion = std::move(completion)] {
        finishFades(fades, *stepper);
        if (completion)
            completion(true);
    });
}

} // namespace ui
