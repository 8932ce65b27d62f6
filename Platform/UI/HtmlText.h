#pragma once
#include <string>

// The readable text of an HTML page, as a web view shows it here: the body's
// words with runs of white space made one space, a line break at each block
// (paragraphs, headings, list items, rows, <br>), and nothing of scripts,
// styles or the head. Broken markup is read as a browser would (gumbo).
namespace ui {

std::string htmlToText(const std::string& html);

} // namespace ui
