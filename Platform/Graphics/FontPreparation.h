#pragma once
#include <vector>
#include "Graphics/Font.h"

// Fonts set up ahead of need, off the thread that will use them. Text layout
// belongs to each thread (its layout context and font map), and a font's
// first layout on a thread sets it up there: the font configuration read,
// the faces found and sized, about a millisecond a size and far more for the
// process's first. Here a thread of its own does that in a font map of its
// own, then hands the map over whole to the thread that asked, which lays
// its text out with it from then on (and draws its pictures' text with it):
//
//   gfx::prepareFonts({gfx::Font::system(15), gfx::Font::boldSystem(17)}); // at launch, main thread
//   ...                                                                     // the set-up runs meanwhile
//   gfx::adoptPreparedFonts();        // before the first text: waits for the set-up if still running
namespace gfx {

// Starts setting up `fonts` on a thread of its own for the calling thread.
// Once per process: later calls do nothing.
void prepareFonts(std::vector<Font> fonts);

// Makes the fonts prepareFonts set up the calling thread's, waiting for the
// set-up to end if it has not. Nothing on any other thread than the one that
// asked for them, when none were asked for, or once they were taken.
void adoptPreparedFonts();

// Whether the calling thread lays its text out in the fonts prepareFonts set up.
bool usesPreparedFonts();

} // namespace gfx
