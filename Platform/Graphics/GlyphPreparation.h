#pragma once
#include <functional>
#include <string>
#include <string_view>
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

// The most different characters prepared in one font at a call: a few screens' worth.
inline constexpr size_t kMostPreparedCharacters = 1000;
// The characters read from the start of each text: more than any line-capped
// label shows, so that a server's megabyte costs no more than a sentence.
inline constexpr size_t kMostCharactersReadPerText = 512;

// The start of `text` a preparation reads at most (kMostCharactersReadPerText
// characters of up to four bytes), as a copy: what to hand over of a text that
// may be long.
std::string preparedStart(std::string_view text);

// Lays out and draws once, at `scale`, on the calling thread, each different
// character the texts hold that no earlier preparation drew in its font
// (entries of one font are taken together; up
// to kMostPreparedCharacters per font and kMostCharactersReadPerText per text;
// the main thread meets the rest as before). Any thread; for a thread that is
// about to hand what it read to the main thread.
void drawGlyphsOnce(const std::vector<TextsInFont>& texts, double scale);

// drawGlyphsOnce on a background queue, then `ready` on the main queue, also
// when there was nothing to prepare. Any thread.
void prepareGlyphs(std::vector<TextsInFont> texts, double scale, std::function<void()> ready);

// Whether every character of `text` was prepared in `font` at `scale`
// (drawGlyphsOnce or prepareGlyphs, finished) in this process, since its
// last fnd::ProcessReset. Any thread.
bool glyphsPrepared(const Font& font, double scale, const std::string& text);

} // namespace gfx
