#pragma once
#include <functional>

// Whether the kit is handling a person's input at this moment: a touch on the
// window, a finger dragging a scroll view, a key of the keyboard, or the
// handler of an alert button the person pressed. What runs inside acts for
// the person: a button's action, the refresh a pull lets go, a screen a tap
// opens loading its content. What runs outside acts on its own account: a
// launch step, a timer, what follows a reply.
//
//   void Window::touchEnded(gfx::Point point)
//   {
//       UserInput::Scope input;  // everything the touch sets off is the person's
//       ...
//   }
//
// Main thread only, as all input is.
namespace ui {

class UserInput {
public:
    // Marks the handling of one input; scopes nest.
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    static bool isBeingHandled();

    // `task` made to run as part of the input being handled now, when it runs
    // later (an alert's handler after its closing animation); outside an
    // input, `task` unchanged.
    static std::function<void()> continuing(std::function<void()> task);
};

} // namespace ui
