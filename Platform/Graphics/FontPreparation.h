#pragma once
#include <memory>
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
//   gfx::prepareFonts({{gfx::Font::system(15)}, {gfx::Font::system(14), gfx::Scripts::HanAndLatin}}); // at launch
//   ...                                                               // main thread; the set-up runs meanwhile
//   gfx::adoptPreparedFonts();        // before the first text: waits for the set-up if still running
namespace gfx {

// What a font's texts hold, each a set-up of its own that costs as much as
// the other: Han text (with digits and punctuation), and Latin letters, which
// are set in the Latin face of the size even among Han text.
enum class Scripts { Han, Latin, HanAndLatin };

// A font to set up, for the scripts its texts hold.
struct FontToPrepare {
    Font font;
    Scripts scripts = Scripts::Han;
};

// One preparation: the fonts set up for the thread that started it. The
// process has one, shared() (prepareFonts() and adoptPreparedFonts() below);
// a test makes its own.
class FontPreparation {
public:
    // The process's own, never destroyed (a map left untaken must not
    // outlive the fonts at exit). A process that starts it takes the fonts
    // over before it ends, as the launch pause does: the libraries the
    // set-up uses tear their state down at exit, under a set-up still running.
    static FontPreparation& shared();

    FontPreparation();
    // Waits for a set-up still running, and lets go of a map nobody took.
    ~FontPreparation();
    FontPreparation(const FontPreparation&) = delete;
    FontPreparation& operator=(const FontPreparation&) = delete;

    // Starts setting up `fonts` on a thread of its own for the calling
    // thread. Once: later calls, from any thread, do nothing.
    void start(std::vector<FontToPrepare> fonts);
    // Makes the fonts set up the calling thread's, waiting for the set-up to
    // end if it has not. Nothing on any other thread than the one that
    // started it, before a start, or once they were taken.
    void adopt();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// FontPreparation::shared()'s start() and adopt().
void prepareFonts(std::vector<FontToPrepare> fonts);
void adoptPreparedFonts();

// Whether the calling thread lays its text out in fonts a preparation set up.
bool usesPreparedFonts();

} // namespace gfx
