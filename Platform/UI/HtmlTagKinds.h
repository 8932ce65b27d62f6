#pragma once
#include <gumbo.h>

// What the parser does with each kind of element, as far as the nesting of a
// page's elements goes (HtmlNesting.h). For the web view's own files only.
namespace ui::html {

// <h1> to <h6>.
bool isHeading(GumboTag tag);
// Elements that never hold anything, whatever the markup says.
bool isVoid(GumboTag tag);
// Elements whose content is text up to their own end tag.
bool holdsRawText(GumboTag tag);
// Start tags that end an open paragraph.
bool closesParagraph(GumboTag tag);
// Where a search for an open element in scope gives up.
bool isScopeMarker(GumboTag tag);
// Elements an end tag of an ordinary (phrasing) element does not close.
bool isSpecial(GumboTag tag);
// Elements the parser opens again after a block that ended them without
// their own end tag (a bold run over two paragraphs).
bool isFormatting(GumboTag tag);
// <tbody>, <thead> and <tfoot>.
bool isTableSection(GumboTag tag);

} // namespace ui::html
