#pragma once
#include <concepts>
#include <functional>
#include <memory>
#include <vector>
#include "UI/Dismissible.h"
#include "UI/GestureRecognizer.h"
#include "UI/Screen.h"
#include "UI/View.h"

// The application's window: the root screen's view at the bottom, presented
// screens and views the application adds (a toast, overlay buttons) above it.
// It owns its root screen; replacing the root releases the old screens. It
// also delivers touches: the window host (and the driver, through
// DriverAccess) calls touchBegan/touchEnded with points in window coordinates,
// and what a touch sets off runs as a person's input (UserInput).
namespace ui {

class ViewController;

class Window : public View {
public:
    static std::shared_ptr<Window> create(const gfx::Rect& frame = Screen::main().bounds());
    ~Window() override;

    ViewController* rootViewController() const { return m_root.get(); }
    // The old root's screens disappear and are let go (with what they present).
    void setRootViewController(std::shared_ptr<ViewController> root);
    void makeKeyAndVisible();
    bool isKeyWindow() const { return keyWindow() == this; }
    // The window made key last, or nullptr.
    static Window* keyWindow();

    // A view a screen lays on the window above every screen (a bar of buttons
    // that covers the tab bar). It stays only while `owner` is one of the
    // window's screens: a new root (sign-out) or the owner's release takes it
    // off, so it never outlives the screen that put it there. Adding it again
    // moves it to the top; removeFromSuperview() takes it off as usual.
    void addOverlayView(std::shared_ptr<View> view, const ViewController& owner);
    // Takes off the overlay views whose screen has gone from the window. The
    // window does this itself at a new root and before each touch.
    void removeOrphanedOverlayViews();
    // A view laid over everything until a touch begins outside it (the edit
    // menu): that touch dismisses it as the desktop's Esc does
    // (Dismissible::dismiss, which takes it off), and then goes on to what
    // lies under it, so it may tap or drag there.
    template <typename Overlay>
        requires std::derived_from<Overlay, View> && std::derived_from<Overlay, Dismissible>
    void addDismissibleOverlay(const std::shared_ptr<Overlay>& overlay)
    {
        addDismissibleOverlay(overlay, std::shared_ptr<Dismissible>(overlay));
    }

    // Whether a gesture recogniser took the touch in progress (a long press
    // that began): the touch is then its, and the host turns it into no scroll.
    bool isTouchTaken() const;
    void touchBegan(gfx::Point point);
    void touchMoved(gfx::Point point);
    void touchEnded(gfx::Point point);
    void touchCancelled();

    // What changed since the last frame, in window coordinates: the union of
    // the rectangles its views marked (View::setNeedsDisplay), cut to the
    // window; empty when nothing did. A frame lays out what is flagged
    // (which may mark more) and redraws only that.
    const gfx::Rect& changedRect() const { return m_changed; }
    // A frame is due: a view marked a change or waits for layout.
    bool needsRender() const { return !m_changed.isEmpty() || m_layoutPending; }
    void markChanged(const gfx::Rect& rect) { m_changed = m_changed.united(rect.intersection(bounds())); }
    // Everything changed: the next frame redraws the whole window.
    void setNeedsRender() { markChanged(bounds()); }
    void clearNeedsRender() { m_changed = {}; }

protected:
    explicit Window(const gfx::Rect& frame);
    // The window is the screen: nothing outside it shows.
    bool boundsLimitDrawing() const override { return true; }

private:
    friend class DriverAccess;
    // Views flag and clear m_layoutPending (View::setNeedsLayout, layoutIfNeeded).
    friend class View;

    struct ActiveTouch {
        std::shared_ptr<View> view;
        // Deepest view's first.
        std::vector<std::shared_ptr<GestureRecognizer>> recognizers;
    };

    struct Overlay {
        std::weak_ptr<View> view;
        std::weak_ptr<const ViewController> owner;
    };
    struct DismissibleOverlay {
        std::weak_ptr<View> view;
        std::weak_ptr<Dismissible> dismissible; // the same object as `view`
    };
    void addDismissibleOverlay(std::shared_ptr<View> view, std::weak_ptr<Dismissible> dismissible);
    bool isShowing(const ViewController& screen) const;
    void dismissOverlaysOutside(gfx::Point point);

    std::shared_ptr<ViewController> m_root;
    std::vector<Overlay> m_overlays;
    std::vector<DismissibleOverlay> m_dismissibleOverlays;
    bool m_visible = false;
    gfx::Rect m_changed;
    bool m_layoutPending = true;
    std::unique_ptr<ActiveTouch> m_touch;

    // A finger down and up at `point` (DriverAccess::tap).
    void tap(gfx::Point point);
};

} // namespace ui
