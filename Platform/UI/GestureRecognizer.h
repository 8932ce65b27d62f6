#pragma once
#include <memory>
#include <utility>
#include "Graphics/Geometry.h"
#include "UI/TargetAction.h"
#include "UI/Touch.h"

// Turns the touches on a view (or its descendants) into one action: a tap, a
// long press. The view owns its recognisers; view() is a plain pointer that
// the view clears. The window feeds every recogniser on the touched view's
// ancestry, deepest first; once one recognises, the others fail and the
// touched view gets touchesCancelled instead of touchesEnded.
namespace ui {

class View;

enum class GestureState { Possible, Began, Changed, Ended, Cancelled, Failed };

class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
public:
    virtual ~GestureRecognizer() = default;
    GestureRecognizer(const GestureRecognizer&) = delete;
    GestureRecognizer& operator=(const GestureRecognizer&) = delete;

    View* view() const { return m_view; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    GestureState state() const { return m_state; }
    // Began, changed or ended during the current touch.
    bool hasRecognized() const;
    // The last touch's location in `view`'s coordinates.
    gfx::Point locationIn(const View& view) const;
    // Same kind, same target and method.
    bool sameAs(const GestureRecognizer& other) const;

    // Only views and the window attach recognisers and feed them touches.
    struct Key {
    private:
        Key() = default;
        friend class View;
        friend class Window;
    };
    void setView(Key, View* view) { m_view = view; }
    void touchBegan(Key, const Touch& touch);
    void touchMoved(Key, const Touch& touch);
    // `claimed`: a recogniser nearer the touched view has already recognised.
    void touchEnded(Key, const Touch& touch, bool claimed);
    void touchCancelled(Key, const Touch& touch);

protected:
    explicit GestureRecognizer(TargetAction<GestureRecognizer> action) : m_action(std::move(action)) {}

    virtual void began(const Touch&) {}
    virtual void moved(const Touch&) {}
    virtual void ended(const Touch&, bool claimed) = 0;
    virtual void cancelled(const Touch&) {}

    // Moves to `state` and, for every state but Possible and Failed, calls the
    // action; the recogniser and its view stay alive during the call.
    void setState(GestureState state);
    // How far the finger has moved since it went down, in points.
    double distanceMoved(const Touch& touch) const;

private:
    TargetAction<GestureRecognizer> m_action;
    View* m_view = nullptr;
    bool m_enabled = true;
    GestureState m_state = GestureState::Possible;
    gfx::Point m_start;
    gfx::Point m_last;
};

} // namespace ui
