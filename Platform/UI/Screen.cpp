/*
 * Keeps one shared screen, which a registered process reset puts back to its defaults.
 */
#include "UI/Screen.h"

#include "Foundation/ProcessReset.h"

namespace ui {

Screen& Screen::main()
{
    static Screen screen;
    [[maybe_unused]] static const bool registered = fnd::ProcessReset::add("screen size", [] { screen = Screen(); });
    return screen;
}

} // namespace ui
