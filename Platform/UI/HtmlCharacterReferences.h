#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// Character references in a page's text and attribute values ("&amp;",
// "&#20013;", "&#x4E2D;"): every numeric one, and the named ones pages of
// ordinary prose use (a name not known stays as written, as a browser leaves
// a name it does not know). For the web view's own files only.
namespace ui::html {

// Reads the reference at html[at] (an '&') and appends what it stands for to
// `out`; returns how many bytes it took, or 0 when there is none there (the
// '&' then stands for itself). In an attribute value a name needs its ';'.
// Looks at each byte it takes once, and at no more than a few past them.
size_t readCharacterReference(std::string_view html, size_t at, bool inAttribute, std::string& out);

// Appends the UTF-8 form of `code` (a code point that is no surrogate, up to U+10FFFF).
void appendUtf8(std::string& out, char32_t code);

} // namespace ui::html
