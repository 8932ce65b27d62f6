#pragma once
#include "Host/Outcome.h"

// The desktop's Esc key, "back / close", for the window host and the tests.
namespace host {

class Driver;

// Presses, as a tap would (so the screen's own handler runs), the first of:
// the cancel button of the alert or action sheet on screen (its cancel-style
// action, else one titled "取消"); the image picker's cancel; the "取消" of
// the topmost open picker sheet (a wheel under a bar of buttons); the back
// control on the navigation bar of the screen on top (its back item, or the
// standard back button). Where none shows, nothing is pressed and the outcome
// says so. A person's input, as a key is.
Outcome pressEscape(Driver& driver);

} // namespace host
