#pragma once
#include "UI/Touch.h"

// Something that can handle touches: views and view controllers. A touch a
// responder does not handle goes on to its next responder (a view's controller,
// then its superview), so a screen sees touches that no control took.
namespace ui {

class Responder {
public:
    virtual ~Responder() = default;

    virtual Responder* nextResponder() const = 0;

    virtual void touchesBegan(const Touch& touch);
    virtual void touchesMoved(const Touch& touch);
    virtual void touchesEnded(const Touch& touch);
    // A gesture recogniser took the touch over, or the touch was lost.
    virtual void touchesCancelled(const Touch& touch);
};

} // namespace ui
