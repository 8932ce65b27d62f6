#pragma once

// The work the first frame needs and no launch step depends on, started on a
// background queue as launch begins and done long before launch's 2-second
// pause ends: the fonts are set up; the sign-in screen's interface file and
// the pictures it and (before the guide has been left) the first-launch guide
// show are read and decoded; the HTTP library is set up for the version check.
// What it makes lands in the platform's own caches (fonts, the picture
// catalogue, the kept interface files, the HTTP library's state); it changes
// nothing launch reads or writes. Main thread.
namespace LaunchPreparation {

void start();

} // namespace LaunchPreparation
