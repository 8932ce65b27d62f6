#pragma once

// The work the first frame needs and no launch step depends on, done inside
// launch's 2-second pause: the fonts the first screens and those opened from
// them draw are set up on a thread of their own for the main thread, the
// sign-in screen's interface file and its pictures are read and decoded on a
// background queue, and (before the guide has been left) the main thread
// draws the guide's first page. What it makes lands in the platform's own
// caches (fonts, the picture catalogue, the kept interface files); it changes
// nothing launch reads or writes. Main thread.
namespace LaunchPreparation {

void start();

// Launch's pause: blocks the main thread for `seconds` of the application's
// clock, as ever, and meanwhile takes over the fonts start() set up (each
// thread lays text out in fonts of its own), draws the guide's first page
// with them and sets up the HTTP library, so the first frame's text and
// picture are ready and the version check is sent at once.
void pause(double seconds);

} // namespace LaunchPreparation
