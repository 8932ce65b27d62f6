#pragma once

// The work the first frame needs and no launch step depends on, done inside
// launch's 2-second pause: the sign-in screen's interface file and its
// pictures are read and decoded on a background queue, and the main thread
// sets up its fonts in every size the screens use and (before the guide has
// been left) draws the guide's first page. What it makes lands in the
// platform's own caches (fonts, the picture catalogue, the kept interface
// files); it changes nothing launch reads or writes. Main thread.
namespace LaunchPreparation {

void start();

// Launch's pause: blocks the main thread for `seconds` of the application's
// clock, as ever, and meanwhile sets up the main thread's own text layout
// (each thread lays text out in a context of its own), draws the guide's
// first page with it and sets up the HTTP library, so the first frame's text
// and picture are ready and the version check is sent at once.
void pause(double seconds);

} // namespace LaunchPreparation
