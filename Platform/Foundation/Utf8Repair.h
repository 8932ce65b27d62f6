#pragma once
#include <string>

namespace fnd {

// Replaces every ill-formed UTF-8 sequence in `text` with U+FFFD, one for
// each maximal part of it that could begin a character, as a browser's
// decoder reads such bytes; well-formed text is left as it is, uncopied.
// Returns whether anything was replaced. Any thread.
bool repairUtf8(std::string& text);

} // namespace fnd
