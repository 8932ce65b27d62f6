#pragma once

// The work the first frame needs and no launch step depends on, started on a
// background queue as launch begins and done long before launch's 2-second
// pause ends: the fonts are set up; the sign-in screen's interface file and
// the pictures it and (before the guide has been left) the first-launch guide
// show are read and decoded. What it makes lands in the platform's own caches
// (fonts, the picture catalogue, the kept interface files); it changes nothing
// launch reads or writes. Main thread.
namespace LaunchPreparation {

void start();

// Launch's pause: blocks the main thread for `seconds` of the application's
// clock, as ever, and meanwhile sets up the main thread's own text layout
// (each thread lays text out in a context of its own) and the HTTP library,
// so the first screen's text is laid out and the version check sent at once.
void pause(double seconds);

} // namespace LaunchPreparation
