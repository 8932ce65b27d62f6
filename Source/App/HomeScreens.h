#pragma once
#include <memory>

namespace ui {
class ViewController;
}
class personLog;

// The composition of the application: Source/App sits above every subsystem
// and is the only folder that names the role tab bars, so Core can choose the
// root screen without including Projects, Meetings, Profile or Messages.

// IVtabbarVC for an investor, FAtabbarVC for the project side.
std::shared_ptr<ui::ViewController> homeScreenFor(const personLog& user);

// Makes homeScreenFor the factory behind AppDelegate::showHome. Called once
// before launch by main() and by the test host; calling it again does no harm.
void installHomeScreens();
