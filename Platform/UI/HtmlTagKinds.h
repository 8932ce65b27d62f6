#pragma once
#include <cstdint>
#include <string_view>

// The tags a web page's reader understands, each with what it does, in one
// table (HtmlTagKinds.cpp). A tag not listed is read as if it were not there:
// its text stays where it is, in the block around it. For the web view's own
// files only.
namespace ui::html {

enum class Tag : uint8_t {
    Other,
    // Blocks.
    P, Div, H1, H2, H3, H4, H5, H6, Ul, Ol, Li, Dl, Dt, Dd, Table, Caption, Tr, Section, Article, Header,
    Footer, Nav, Main, Aside, Blockquote, Pre, Listing, Address, Center, Figure, Figcaption, Details, Summary,
    Dialog, Fieldset, Form, Hgroup, Menu, Dir, Hr,
    // Table cells, whose words stay apart from the next cell's.
    Td, Th,
    // A line break and a picture.
    Br, Img,
    // Elements whose content is no part of the page's text.
    Script, Style, Title, Iframe, Noembed, Noframes, Noscript, Template,
    // Elements whose content is text as written, markup and all.
    Textarea, Xmp, Plaintext,
    // Drawings and formulas, whose parts follow rules of their own.
    Svg, Math,
    Count
};

// The tag named `name` (any case); Tag::Other for any other name.
Tag tagNamed(std::string_view name);

// Starts and ends a block of text.
bool isBlock(Tag tag);
// A start tag that ends an open paragraph first.
bool closesParagraph(Tag tag);
// Where the search for an open list item (or term or definition) to end
// gives up: every block but a division, a paragraph and an address.
bool stopsItemSearch(Tag tag);
// <ul> and <ol>.
bool isList(Tag tag);
// <h1> to <h6>.
bool isHeading(Tag tag);
// 1 to 6 for <h1> to <h6>, else 0.
int headingLevel(Tag tag);
// Never holds anything, whatever the markup says.
bool isVoid(Tag tag);
// Its content is text up to its own end tag (in HTML, not in a drawing).
bool holdsRawText(Tag tag);
// ... and character references in that text are read.
bool holdsEscapableText(Tag tag);
// Its content is no part of the page's text.
bool isHidden(Tag tag);
// Ends a drawing or formula open around it.
bool leavesForeignContent(Tag tag);

} // namespace ui::html
