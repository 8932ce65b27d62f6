#pragma once

// A view laid over a screen for a while (a choice panel, the edit menu, the
// chat's keyboard and panels) that knows how it closes choosing nothing, as
// its own cancel would. The desktop's Esc closes the topmost one on screen
// before it goes back a screen; one laid on the window with
// Window::addDismissibleOverlay closes the same way when a touch begins
// beside it. A view takes the role by deriving from this as well as from
// ui::View.
namespace ui {

class Dismissible {
public:
    virtual ~Dismissible() = default;

    // Closes the view as its cancel does: what was chosen since it opened is
    // put back, and the screen under it stays. Called while the kit handles
    // a person's input (ui::UserInput), as a tap's handler is.
    virtual void dismiss() = 0;
    // Whether dismiss() would close something now: false once the view has
    // begun to close (it may still show while it fades or slides away).
    virtual bool isDismissible() const { return true; }
};

} // namespace ui
