/*
 * Keeps the window's root screen and overlays, and routes touches. setRootViewController swaps the
 * root, sending appearance transitions only while the window is visible, and then takes off
 * overlays whose owning screen no longer leads up to the root. A touch runs touchBegan, any number
 * of touchMoved, then touchEnded or touchCancelled. touchBegan hit-tests and gathers the enabled
 * recognisers from the hit view up to the window into m_touch; each later call gives them the
 * point before the hit view gets it. The key window sits in a weak static slot, so a released
 * window simply stops being key.
 */
#include "UI/Window.h"

#include <algorithm>

#include "UI/Control.h"
#include "UI/TapGestureRecognizer.h"
#include "UI/TextInput.h"
#include "UI/UserInput.h"
#include "UI/ViewController.h"

namespace ui {

namespace {

// As on the phone, a control or a text input takes its own taps: a tap
// recogniser on a view around it (a page that ends editing) does not see them.
bool takesOwnTaps(const View& view)
{
    return dynamic_cast<const Control*>(&view) || dynamic_cast<const TextInput*>(&view);
}

std::weak_ptr<View>& keyWindowSlot()
{
    static std::weak_ptr<View> slot;
    return slot;
}

} // namespace

std::shared_ptr<Window> Window::create(const gfx::Rect& frame)
{
    return std::shared_ptr<Window>(new Window(frame));
}

Window::Window(const gfx::Rect& frame)
    : View(frame)
    , m_changed({0, 0, frame.width(), frame.height()})
{
}

Window::~Window() = default;

Window* Window::keyWindow()
{
    // The slot is only set by makeKeyAndVisible on a Window, so the cast holds; a released window
    // yields nullptr.
    return static_cast<Window*>(keyWindowSlot().lock().get());
}

void Window::makeKeyAndVisible()
{
    keyWindowSlot() = shared_from_this();
    setHidden(false);
    // Becoming key runs every time, but the root's appearance happens only on the first call.
    if (m_visible)
        return;
    m_visible = true;
    if (m_root) {
        // A local copy keeps the root alive even if its callbacks replace it.
        std::shared_ptr<ViewController> root = m_root;
        root->beginAppearanceTransition(true, false);
        root->endAppearanceTransition();
    }
}

void Window::setRootViewController(std::shared_ptr<ViewController> root)
{
    if (root == m_root)
        return;
    std::shared_ptr<View> protect = shared_from_this();
    // The new root is already set while the old one disappears; the old view leaves before the new
    // one is inserted.
    std::shared_ptr<ViewController> old = std::move(m_root);
    m_root = std::move(root);
    if (old) {
        old->detachPresentations();
        if (m_visible)
            old->beginAppearanceTransition(false, false);
        if (old->isViewLoaded())
            old->view()->removeFromSuperview();
        if (m_visible)
            old->endAppearanceTransition();
    }
    if (m_root) {
        m_root->view()->setFrame(bounds());
        // Index 0 keeps the root's view under presented screens and overlays.
        insertSubview(m_root->view(), 0);
        if (m_visible) {
            std::shared_ptr<ViewController> current = m_root;
            current->beginAppearanceTransition(true, false);
            current->endAppearanceTransition();
        }
    }
    removeOrphanedOverlayViews();
    setNeedsRender();
}

void Window::addOverlayView(std::shared_ptr<View> view, const ViewController& owner)
{
    if (!view)
        return;
    // An existing entry for the same view is removed, so the list holds each view once and the
    // last one added is last.
    std::erase_if(m_overlays, [&view](const Overlay& overlay) { return overlay.view.lock() == view; });
    m_overlays.push_back({view, owner.weak_from_this()});
    addSubview(std::move(view));
}

bool Window::isShowing(const ViewController& screen) const
{
    const ViewController* top = &screen;
    // Climbs through parents first, then presenters, until it reaches a screen with neither; only
    // that top screen is compared with the root.
    while (top->parentViewController() || top->presentingViewController())
        top = top->parentViewController() ? top->parentViewController() : top->presentingViewController();
    return top == m_root.get();
}

void Window::removeOrphanedOverlayViews()
{
    std::vector<std::shared_ptr<View>> orphans;
    std::erase_if(m_overlays, [this, &orphans](const Overlay& overlay) {
        std::shared_ptr<View> view = overlay.view.lock();
        // An entry whose view was released, or removed by other code, is dropped without any
        // further work.
        if (!view || view->superview() != this)
            return true;
        std::shared_ptr<const ViewController> owner = overlay.owner.lock();
        // A released owner fails the lock, so its view counts as an orphan.
        if (owner && isShowing(*owner))
            return false;
        orphans.push_back(std::move(view));
        return true;
    });
    // Views are removed only after erase_if has finished editing m_overlays.
    for (const auto& view : orphans)
        view->removeFromSuperview();
}

void Window::addDismissibleOverlay(std::shared_ptr<View> view, std::weak_ptr<Dismissible> dismissible)
{
    if (!view)
        return;
    std::erase_if(m_dismissibleOverlays, [&view](const DismissibleOverlay& overlay) { return overlay.view.lock() == view; });
    m_dismissibleOverlays.push_back({view, std::move(dismissible)});
    addSubview(std::move(view));
}

void Window::dismissOverlaysOutside(gfx::Point point)
{
    std::vector<std::shared_ptr<Dismissible>> dismissals;
    std::erase_if(m_dismissibleOverlays, [this, point, &dismissals](const DismissibleOverlay& overlay) {
        std::shared_ptr<View> view = overlay.view.lock();
        if (!view || view->superview() != this)
            return true;
        if (view->frame().contains(point))
            return false;
        if (std::shared_ptr<Dismissible> dismissible = overlay.dismissible.lock())
            dismissals.push_back(std::move(dismissible));
        return true;
    });
    for (const auto& dismissible : dismissals) {
        // Each one is checked again just before it is dismissed, after the list is already pruned.
        if (dismissible->isDismissible())
            dismissible->dismiss();
    }
}

bool Window::isTouchTaken() const
{
    if (!m_touch)
        return false;
    return std::any_of(m_touch->recognizers.begin(), m_touch->recognizers.end(),
                       [](const auto& recognizer) { return recognizer->hasRecognized(); });
}

void Window::touchBegan(gfx::Point point)
{
    UserInput::Scope input;
    // A new touch while one is in progress cancels the old one first.
    if (m_touch)
        touchCancelled();
    // Overlays are cleared and layout is settled before the hit test, so the touch reaches what
    // now lies under the point.
    removeOrphanedOverlayViews();
    dismissOverlaysOutside(point);
    layoutIfNeeded();
    View* hit = hitTest(point);
    if (!hit)
        return;
    auto touch = std::make_unique<ActiveTouch>();
    touch->view = hit->shared_from_this();
    const bool ownTaps = takesOwnTaps(*hit);
    // Walks from the deepest view outward, so recognisers are kept in that order.
    for (View* view = hit; view; view = view->superview()) {
        for (const auto& recognizer : view->gestureRecognizers()) {
            if (!recognizer->isEnabled())
                continue;
            // Tap recognisers on views around a control are skipped; those on the control itself
            // still count.
            if (ownTaps && view != hit && dynamic_cast<const TapGestureRecognizer*>(recognizer.get()))
                continue;
            touch->recognizers.push_back(recognizer);
        }
    }
    m_touch = std::move(touch);
    std::shared_ptr<View> target = m_touch->view;
    // Copies, so a handler that replaces or cancels m_touch does not disturb this loop.
    const auto recognizers = m_touch->recognizers;
    Touch event{point};
    for (const auto& recognizer : recognizers)
        recognizer->touchBegan({}, event);
    target->touchesBegan(event);
}

void Window::touchMoved(gfx::Point point)
{
    UserInput::Scope input;
    if (!m_touch)
        return;
    std::shared_ptr<View> target = m_touch->view;
    const auto recognizers = m_touch->recognizers;
    Touch event{point};
    for (const auto& recognizer : recognizers)
        recognizer->touchMoved({}, event);
    target->touchesMoved(event);
}

void Window::touchEnded(gfx::Point point)
{
    UserInput::Scope input;
    if (!m_touch)
        return;
    // Held until the handlers return: a handler may take the screen down.
    std::unique_ptr<ActiveTouch> touch = std::move(m_touch);
    Touch event{point};
    bool claimed = false;
    // If any recogniser has already recognised, all are told the touch is claimed. Otherwise, each
    // one that recognises at its end claims it for the rest: if A recognises at the end, B gets
    // claimed=true and the view gets touchesCancelled.
    for (const auto& recognizer : touch->recognizers)
        claimed = claimed || recognizer->hasRecognized();
    for (const auto& recognizer : touch->recognizers) {
        recognizer->touchEnded({}, event, claimed);
        claimed = claimed || recognizer->hasRecognized();
    }
    if (claimed)
        touch->view->touchesCancelled(event);
    else
        touch->view->touchesEnded(event);
}

void Window::touchCancelled()
{
    UserInput::Scope input;
    if (!m_touch)
        return;
    std::unique_ptr<ActiveTouch> touch = std::move(m_touch);
    // A cancel has no real point, so the hit view's origin in window coordinates stands in.
    Touch event{touch->view->convertToWindow(gfx::Point{0, 0})};
    for (const auto& recognizer : touch->recognizers)
        recognizer->touchCancelled({}, event);
    touch->view->touchesCancelled(event);
}

void Window::tap(gfx::Point point)
{
    // No move comes between the two, so a recogniser sees the finger go down and up at the same
    // point.
    touchBegan(point);
    touchEnded(point);
}

} // namespace ui
