#pragma once
#include "Host/Outcome.h"

// The desktop's Esc key, "back / close", for the window host and the tests.
namespace host {

class Driver;

// Presses, as a tap would (so the screen's own handler runs), the first of:
// the cancel button of the alert or action sheet on screen (its
// cancelAction(): the cancel-style one, one titled "取消", or the only
// button); the image picker's cancel; the "取消" of the topmost open picker
// sheet (a wheel under a bar of buttons); the back control on the navigation
// bar of the screen on top (its back item, or the standard back button).
// Before the back control, the topmost dismissible view on screen (an open
// panel, the edit menu, the chat's input bar with its keyboard or a panel up:
// ui::Dismissible) is closed its own way instead, and the screen stays.
// Where none of these shows, nothing is pressed and the outcome says so. A
// person's input, as a key is.
Outcome pressEscape(Driver& driver);

} // namespace host
