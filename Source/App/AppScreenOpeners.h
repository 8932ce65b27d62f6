#pragma once

// Installs the openers through which the subsystems open one another's
// screens (Core/ScreenOpeners.h), each naming the screen of the subsystem it
// leads into. Called once before launch by main() and by the test host;
// calling it again does no harm.
void installScreenOpeners();
