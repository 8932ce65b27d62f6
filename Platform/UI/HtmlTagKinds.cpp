/*
 * Maps a tag name, in any case, to its Tag and answers what that tag does, all from one constant
 * table built at compile time. Each row of kKinds gives a name, its Tag and a set of trait bits.
 * kTraits spreads those bits into an array indexed by Tag, and kSlotKinds hashes each name into an
 * open-addressed table. tagNamed lowers the name and probes that table, and the trait queries then
 * read kTraits for the tag it returns. Nothing changes after compile time, so calls need no order.
 */
#include "UI/HtmlTagKinds.h"

#include <array>
#include <cstddef>

namespace ui::html {

namespace {

// One bit each, so a tag's traits fit together in one uint16_t and has() tests one of them with a
// mask.
enum Trait : uint16_t {
    Block = 1 << 0,
    ClosesParagraph = 1 << 1,
    StopsItemSearch = 1 << 2,
    List = 1 << 3,
    Void = 1 << 4,
    RawText = 1 << 5,
    EscapableText = 1 << 6,
    Hidden = 1 << 7,
    LeavesForeign = 1 << 8,
};

// A row of the table: the lower-case name the reader matches, the Tag it stands for, and its Trait
// bits OR-ed together.
struct TagKind {
    std::string_view name;
    Tag tag;
    uint16_t traits;
};

// A block that ends a paragraph and stops the search for a list item.
constexpr uint16_t kSectioning = Block | ClosesParagraph | StopsItemSearch;

// Every tag the reader understands, with what it does; the functions below
// read nothing else.
constexpr TagKind kKinds[] = {
    {"p", Tag::P, Block | ClosesParagraph | LeavesForeign},
    {"div", Tag::Div, Block | ClosesParagraph | LeavesForeign},
    {"h1", Tag::H1, kSectioning | LeavesForeign},
    {"h2", Tag::H2, kSectioning | LeavesForeign},
    {"h3", Tag::H3, kSectioning | LeavesForeign},
    {"h4", Tag::H4, kSectioning | LeavesForeign},
    {"h5", Tag::H5, kSectioning | LeavesForeign},
    {"h6", Tag::H6, kSectioning | LeavesForeign},
    {"ul", Tag::Ul, kSectioning | List | LeavesForeign},
    {"ol", Tag::Ol, kSectioning | List | LeavesForeign},
    {"li", Tag::Li, Block | ClosesParagraph | LeavesForeign},
    {"dl", Tag::Dl, kSectioning | LeavesForeign},
    {"dt", Tag::Dt, Block | ClosesParagraph | LeavesForeign},
    {"dd", Tag::Dd, Block | ClosesParagraph | LeavesForeign},
    {"table", Tag::Table, kSectioning | LeavesForeign},
    {"caption", Tag::Caption, Block | StopsItemSearch},
    {"tr", Tag::Tr, Block | StopsItemSearch},
    {"section", Tag::Section, kSectioning},
    {"article", Tag::Article, kSectioning},
    {"header", Tag::Header, kSectioning},
    {"footer", Tag::Footer, kSectioning},
    {"nav", Tag::Nav, kSectioning},
    {"main", Tag::Main, kSectioning},
    {"aside", Tag::Aside, kSectioning},
    {"blockquote", Tag::Blockquote, kSectioning | LeavesForeign},
    {"pre", Tag::Pre, kSectioning | LeavesForeign},
    {"listing", Tag::Listing, kSectioning | LeavesForeign},
    {"address", Tag::Address, Block | ClosesParagraph},
    {"center", Tag::Center, kSectioning | LeavesForeign},
    {"figure", Tag::Figure, kSectioning},
    {"figcaption", Tag::Figcaption, kSectioning},
    {"details", Tag::Details, kSectioning},
    {"summary", Tag::Summary, kSectioning},
    {"dialog", Tag::Dialog, kSectioning},
    {"fieldset", Tag::Fieldset, kSectioning},
    {"form", Tag::Form, kSectioning},
    {"hgroup", Tag::Hgroup, kSectioning},
    {"menu", Tag::Menu, kSectioning | LeavesForeign},
    {"dir", Tag::Dir, kSectioning},
    {"hr", Tag::Hr, kSectioning | Void | LeavesForeign},
    {"td", Tag::Td, StopsItemSearch},
    {"th", Tag::Th, StopsItemSearch},
    {"br", Tag::Br, Void | LeavesForeign},
    {"img", Tag::Img, Void | LeavesForeign},
    {"image", Tag::Img, Void | LeavesForeign},
    {"script", Tag::Script, RawText | Hidden},
    {"style", Tag::Style, RawText | Hidden},
    {"title", Tag::Title, RawText | EscapableText | Hidden},
    {"iframe", Tag::Iframe, RawText | Hidden},
    {"noembed", Tag::Noembed, RawText | Hidden},
    {"noframes", Tag::Noframes, RawText | Hidden},
    {"noscript", Tag::Noscript, RawText | Hidden},
    {"template", Tag::Template, Hidden},
    {"textarea", Tag::Textarea, RawText | EscapableText},
    {"xmp", Tag::Xmp, RawText},
    {"plaintext", Tag::Plaintext, RawText},
    {"svg", Tag::Svg, 0},
    {"math", Tag::Math, 0},
};

// The traits of each tag, by its number.
constexpr std::array<uint16_t, static_cast<size_t>(Tag::Count)> kTraits = [] {
    // Tags no row names, Tag::Other among them, keep 0 and so have no trait. Where two rows share
    // a Tag, as "img" and "image" do, the later row's traits stand, so such rows must list the
    // same traits.
    std::array<uint16_t, static_cast<size_t>(Tag::Count)> traits{};
    for (const TagKind& kind : kKinds)
        traits[static_cast<size_t>(kind.tag)] = kind.traits;
    return traits;
}();

// The longest name above; a longer one is no tag the reader knows.
constexpr size_t kLongestName = [] {
    // Bounds the buffer in tagNamed, so any name that could match is lowered there without
    // allocating.
    size_t longest = 0;
    for (const TagKind& kind : kKinds)
        longest = kind.name.size() > longest ? kind.name.size() : longest;
    return longest;
}();

// The kinds above by a hash of their names, so that reading a tag's name
// costs one or two comparisons: an open-addressed table, 0 for an empty slot
// and otherwise one more than the kind's index.
constexpr size_t kSlots = 256;

// Must hash the same way at compile time, when the table is filled, and at run time, when a name
// is looked up; both pass lower-case names.
constexpr size_t slotOf(std::string_view lowerCaseName)
{
    size_t hash = lowerCaseName.size();
    for (const char c : lowerCaseName)
        hash = hash * 31 + static_cast<unsigned char>(c);
    return hash % kSlots;
}

constexpr std::array<uint8_t, kSlots> kSlotKinds = [] {
    std::array<uint8_t, kSlots> slots{};
    for (size_t index = 0; index < std::size(kKinds); ++index) {
        size_t slot = slotOf(kKinds[index].name);
        // Linear probing: a taken slot sends the kind on to the next one, wrapping from 255 to 0.
        // The table has far fewer kinds than slots, so an empty slot is always found.
        while (slots[slot] != 0)
            slot = (slot + 1) % kSlots;
        // Storing index + 1 leaves 0 free to mark an empty slot, and it fits a uint8_t while there
        // are at most 255 kinds.
        slots[slot] = static_cast<uint8_t>(index + 1);
    }
    return slots;
}();

bool has(Tag tag, Trait trait)
{
    return (kTraits[static_cast<size_t>(tag)] & trait) != 0;
}

char lowered(char c)
{
    // Lowers ASCII letters only; other bytes, UTF-8 included, pass unchanged and so match no name.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

Tag tagNamed(std::string_view name)
{
    // An empty name, or one longer than any known name, cannot match; the length check also keeps
    // the copy below inside the buffer.
    if (name.empty() || name.size() > kLongestName)
        return Tag::Other;
    std::array<char, kLongestName> buffer{};
    for (size_t index = 0; index < name.size(); ++index)
        buffer[index] = lowered(name[index]);
    const std::string_view lower(buffer.data(), name.size());
    // Probes from the name's home slot, as the table was filled, and stops at the first empty
    // slot, since a name that reaches one was never stored. For "DIV", the lowered "div" hashes to
    // the slot "div" was placed from and matches within a probe or two.
    for (size_t slot = slotOf(lower); kSlotKinds[slot] != 0; slot = (slot + 1) % kSlots) {
        const TagKind& kind = kKinds[kSlotKinds[slot] - 1];
        if (kind.name == lower)
            return kind.tag;
    }
    return Tag::Other;
}

bool isBlock(Tag tag) { return has(tag, Block); }
bool closesParagraph(Tag tag) { return has(tag, ClosesParagraph); }
bool stopsItemSearch(Tag tag) { return has(tag, StopsItemSearch); }
bool isList(Tag tag) { return has(tag, List); }
bool isHeading(Tag tag) { return tag >= Tag::H1 && tag <= Tag::H6; }
// Relies on H1 to H6 being consecutive in Tag: H3 sits two past H1, so it gives 2 + 1 = 3, and any
// tag that is not a heading gives 0.
int headingLevel(Tag tag) { return isHeading(tag) ? static_cast<int>(tag) - static_cast<int>(Tag::H1) + 1 : 0; }
bool isVoid(Tag tag) { return has(tag, Void); }
bool holdsRawText(Tag tag) { return has(tag, RawText); }
bool holdsEscapableText(Tag tag) { return has(tag, EscapableText); }
bool isHidden(Tag tag) { return has(tag, Hidden); }
bool leavesForeignContent(Tag tag) { return has(tag, LeavesForeign); }

} // namespace ui::html
