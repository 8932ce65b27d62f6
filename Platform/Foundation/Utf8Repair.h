#pragma once
#include <string>

namespace fnd {

// Replaces every ill-formed UTF-8 sequence in `text` with U+FFFD, one for
// each maximal part of it that could begin a character, as a browser's
// decoder reads such bytes; well-formed text is left as it is, uncopied.
// Returns whether anything was replaced. Any thread.
bool repairUtf8(std::string& text);

// In JSON text, replaces each escape of a UTF-16 surrogate that is not half
// of a pair ("\ud800" alone, a low half first) with "\ufffd", in place: a
// JSON reader refuses such an escape, and with it the whole text. Returns
// whether anything was replaced. Any thread.
bool repairSurrogateEscapes(std::string& json);

} // namespace fnd
