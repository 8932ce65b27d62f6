#pragma once
#include <functional>
#include <string>
#include <vector>
#include "Graphics/Font.h"

// Readying the glyphs of texts a screen is about to show. The outlines,
// measures and drawn pictures of glyphs are kept for the whole process,
// shared by every thread, while text layout itself belongs to each thread;
// a glyph the process has never drawn costs some tens of microseconds to
// measure and draw the first time, a fraction of that later. Drawing the
// texts' characters once on a background queue pays that first time there.
namespace gfx {

// Texts that will be set in one font.
struct TextsInFont {
    Font font;
    std::vector<std::string> texts;
};

// The most different characters prepared in one font: a few screens' worth.
inline constexpr size_t kMostPreparedCharacters = 1000;

// On a background queue, lays out and draws once, at `scale`, each different
// character the texts hold (up to kMostPreparedCharacters per font; the main
// thread meets the rest as before), then calls `ready` on the main queue, also
// when there was nothing to prepare. Any thread.
void prepareGlyphs(std::vector<TextsInFont> texts, double scale, std::function<void()> ready);

} // namespace gfx
