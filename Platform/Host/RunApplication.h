#pragma once
#include <functional>
#include <memory>
#include <string>

namespace ui {
class ApplicationDelegate;
}

// The application's entry point, called by its main():
//
//   int main(int argc, char** argv)
//   {
//       return host::runApplication(argc, argv, [] { return std::make_shared<AppDelegate>(); }, "LaunchImage");
//   }
//
//   lanjing [--out DIR]                          a desktop window (F12 screenshots go to DIR,
//                                                 else the current folder)
//   lanjing --headless --tour FILE [--out DIR]   no window: plays the tour on the real clock,
//                                                 screenshots into DIR
//   --pictures DIR                               the pictures the image picker offers
//
// A window shows `launchPicture` (a picture's name, WindowHost::showLaunchPicture)
// from the moment it opens until the application's first frame, as the phone
// shows an application's launch image while it starts.
//
// Returns the process status: the application's exit status when it leaves
// through its exit hook, 0 when the window is closed or the tour passes, 1
// when the tour fails (its line and cause go to the log) or no window can be
// opened, 2 for arguments it does not understand.
namespace host {

using DelegateFactory = std::function<std::shared_ptr<ui::ApplicationDelegate>()>;

int runApplication(int argc, char** argv, const DelegateFactory& makeDelegate, const std::string& launchPicture = "");

} // namespace host
