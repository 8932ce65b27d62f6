#include "UI/HtmlNesting.h"

#include <gumbo.h>
#include <algorithm>
#include <array>
#include <map>
#include <vector>
#include "UI/HtmlTagKinds.h"

namespace ui {

namespace {

using namespace html;

// Past this many names of left-out start tags, a further name's end tag is
// kept: the parser ignores an end tag that matches nothing, and the record of
// left-out tags stays small on a page of made-up names.
constexpr size_t kMostLeftOutNames = 256;

// How many formatting elements may be left unended at once. The parser opens
// every one of them again around each later text, so each adds an element to
// every paragraph that follows; no page reads differently for a few of them.
constexpr size_t kMostUnendedFormatting = 8;

constexpr size_t npos = std::string_view::npos;

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isTagSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

char lowered(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// A tag as read: its element (GUMBO_TAG_UNKNOWN and its lower-case name for
// one the parser does not know) and where it ends.
struct Tag {
    GumboTag tag = GUMBO_TAG_UNKNOWN;
    std::string unknownName;
    bool selfClosing = false;
    size_t end = npos; // just past its '>'; npos when the markup ends inside it

    bool is(const Tag& other) const { return tag == other.tag && unknownName == other.unknownName; }
};

// The elements open at a point of the page, as the parser keeps them
// (without the html and body elements it always has), outermost first.
class OpenElements {
public:
    size_t depth() const { return m_open.size(); }
    bool inForeignContent() const { return m_foreign > 0; }
    bool isOpen(GumboTag tag) const { return m_openCount[tag] > 0; }
    // Whether a cell, caption, object, applet, marquee or template is open:
    // the parser's formatting elements start over inside each.
    bool isInsideCellOrObject() const
    {
        for (GumboTag tag : {GUMBO_TAG_TD, GUMBO_TAG_TH, GUMBO_TAG_CAPTION, GUMBO_TAG_OBJECT, GUMBO_TAG_APPLET,
                             GUMBO_TAG_MARQUEE, GUMBO_TAG_TEMPLATE}) {
            if (isOpen(tag))
                return true;
        }
        return false;
    }
    // The element open at `depth` (1 for the outermost).
    const Tag& at(size_t depth) const { return m_open[depth - 1]; }

    // The depth left after closing the innermost open element `matches`
    // accepts, searching down from `depth` and giving up at one `stops`
    // accepts; `depth` when none is found.
    template <typename Matches, typename Stops>
    size_t depthAfterClosing(size_t depth, Matches matches, Stops stops) const
    {
        for (size_t index = depth; index-- > 0;) {
            if (matches(m_open[index]))
                return index;
            if (stops(m_open[index]))
                break;
        }
        return depth;
    }

    void closeTo(size_t depth)
    {
        while (m_open.size() > depth) {
            if (m_open.back().tag == GUMBO_TAG_SVG || m_open.back().tag == GUMBO_TAG_MATH)
                --m_foreign;
            --m_openCount[m_open.back().tag];
            m_open.pop_back();
        }
    }

    void open(Tag tag)
    {
        if (tag.tag == GUMBO_TAG_SVG || tag.tag == GUMBO_TAG_MATH)
            ++m_foreign;
        ++m_openCount[tag.tag];
        m_open.push_back(std::move(tag));
    }

private:
    std::vector<Tag> m_open;
    std::array<size_t, GUMBO_TAG_LAST + 1> m_openCount{};
    size_t m_foreign = 0;
};

// The formatting elements started and not yet ended by their own end tags:
// the parser keeps them all, whatever else closed them, and opens them again
// nested inside each other before later text, so they count towards the
// nesting although no open element shows them. Counted high rather than low:
// an end tag inside a cell or caption may find its element out of reach.
struct FormattingElements {
    std::array<size_t, GUMBO_TAG_LAST + 1> started{};
    size_t total = 0;

    void began(GumboTag tag)
    {
        ++started[tag];
        ++total;
    }
    void ended(GumboTag tag, const OpenElements& open)
    {
        if (started[tag] > 0 && !open.isInsideCellOrObject()) {
            --started[tag];
            --total;
        }
    }
};

// The end tags after which a page may be cut into pieces parsed apart: each
// ends a block the page's text reads as its own.
bool endsBlock(GumboTag tag)
{
    switch (tag) {
    case GUMBO_TAG_P: case GUMBO_TAG_DIV: case GUMBO_TAG_UL: case GUMBO_TAG_OL: case GUMBO_TAG_DL:
    case GUMBO_TAG_H1: case GUMBO_TAG_H2: case GUMBO_TAG_H3: case GUMBO_TAG_H4: case GUMBO_TAG_H5: case GUMBO_TAG_H6:
    case GUMBO_TAG_TABLE: case GUMBO_TAG_SECTION: case GUMBO_TAG_ARTICLE: case GUMBO_TAG_HEADER:
    case GUMBO_TAG_FOOTER: case GUMBO_TAG_BLOCKQUOTE: case GUMBO_TAG_PRE:
        return true;
    default:
        return false;
    }
}

class Flattener {
public:
    // `pieceBytes` 0 finds no cuts.
    Flattener(std::string_view html, size_t maximumDepth, size_t pieceBytes = 0)
        : m_html(html), m_maximumDepth(maximumDepth), m_pieceBytes(pieceBytes)
    {
    }

    BoundedMarkup run()
    {
        size_t at = 0;
        while (at < m_html.size() && (at = m_html.find('<', at)) != npos)
            at = readMarkup(at);
        if (m_out)
            m_out->append(m_html.substr(m_copied));
        return {std::move(m_out), std::move(m_cuts)};
    }

private:
    bool startsWith(size_t at, std::string_view text) const { return m_html.substr(at, text.size()) == text; }

    size_t after(size_t at, std::string_view text) const
    {
        const size_t found = m_html.find(text, at);
        return found == npos ? npos : found + text.size();
    }

    // Reads the markup at `at` (a '<'); returns where reading goes on.
    size_t readMarkup(size_t at)
    {
        const char next = at + 1 < m_html.size() ? m_html[at + 1] : '\0';
        if (startsWith(at, "<!--"))
            return std::min(after(at + 2, "-->"), after(at + 2, "--!>"));
        if (m_open.inForeignContent() && startsWith(at, "<![CDATA["))
            return after(at, "]]>");
        if (next == '!' || next == '?')
            return after(at, ">");
        if (next == '/') {
            if (at + 2 < m_html.size() && isAsciiLetter(m_html[at + 2]))
                return endTag(at, readTag(at + 2));
            return after(at, ">");
        }
        if (isAsciiLetter(next))
            return startTag(at, readTag(at + 1));
        return at + 1;
    }

    // The tag whose name starts at `at`, read to its end as the parser
    // would: a '>' inside a quoted attribute value does not end it.
    Tag readTag(size_t at) const
    {
        Tag tag;
        size_t end = at;
        while (end < m_html.size() && !isTagSpace(m_html[end]) && m_html[end] != '/' && m_html[end] != '>')
            ++end;
        tag.tag = gumbo_tagn_enum(m_html.data() + at, static_cast<unsigned>(end - at));
        if (tag.tag == GUMBO_TAG_UNKNOWN) {
            for (size_t index = at; index < end; ++index)
                tag.unknownName += lowered(m_html[index]);
        }
        while (end < m_html.size()) {
            const char c = m_html[end];
            if (c == '>') {
                tag.selfClosing = m_html[end - 1] == '/';
                tag.end = end + 1;
                return tag;
            }
            ++end;
            if (c != '=')
                continue;
            while (end < m_html.size() && isTagSpace(m_html[end]))
                ++end;
            if (end < m_html.size() && (m_html[end] == '"' || m_html[end] == '\'')) {
                end = m_html.find(m_html[end], end + 1);
                if (end == npos)
                    return tag;
                ++end;
            }
        }
        return tag;
    }

    size_t startTag(size_t at, Tag tag)
    {
        if (tag.end == npos)
            return npos;
        if (tag.tag == GUMBO_TAG_PLAINTEXT)
            return npos; // the rest of the page is its text
        if (holdsRawText(tag.tag) && !m_open.inForeignContent())
            return rawTextEnd(tag);
        if (tag.tag == GUMBO_TAG_HTML || tag.tag == GUMBO_TAG_HEAD || tag.tag == GUMBO_TAG_BODY || isVoid(tag.tag))
            return tag.end;
        const bool foreign = m_open.inForeignContent() || tag.tag == GUMBO_TAG_SVG || tag.tag == GUMBO_TAG_MATH;
        if (tag.selfClosing && foreign)
            return tag.end;
        const size_t depth = depthAfterImpliedEnds(tag);
        const bool formatting = isFormatting(tag.tag);
        if (depth >= m_maximumDepth || (formatting && m_formatting.total >= std::min(m_maximumDepth, kMostUnendedFormatting))) {
            leaveOut(at, tag.end);
            std::string name = tag.tag == GUMBO_TAG_UNKNOWN ? tag.unknownName : gumbo_normalized_tagname(tag.tag);
            if (m_leftOut.size() < kMostLeftOutNames || m_leftOut.count(name))
                ++m_leftOut[name];
            return tag.end;
        }
        if (formatting) {
            // A new link or nobr ends the one before it, as its end tag would.
            if (tag.tag == GUMBO_TAG_A || tag.tag == GUMBO_TAG_NOBR)
                m_formatting.ended(tag.tag, m_open);
            m_formatting.began(tag.tag);
        }
        m_open.closeTo(depth);
        const size_t end = tag.end;
        m_open.open(std::move(tag));
        return end;
    }

    size_t endTag(size_t at, const Tag& tag)
    {
        if (tag.end == npos)
            return npos;
        if (!m_leftOut.empty()) {
            auto leftOut = m_leftOut.find(tag.tag == GUMBO_TAG_UNKNOWN ? tag.unknownName : gumbo_normalized_tagname(tag.tag));
            if (leftOut != m_leftOut.end()) {
                leaveOut(at, tag.end);
                if (--leftOut->second == 0)
                    m_leftOut.erase(leftOut);
                return tag.end;
            }
        }
        if (isFormatting(tag.tag))
            m_formatting.ended(tag.tag, m_open);
        m_open.closeTo(depthAfterEndTag(tag));
        if (m_pieceBytes > 0 && endsBlock(tag.tag) && m_open.depth() == 0 && m_formatting.total == 0 && m_leftOut.empty())
            noteCut(tag.end);
        return tag.end;
    }

    // Notes a cut just before m_html[at], where the last is far enough back.
    void noteCut(size_t at)
    {
        const size_t cut = m_out ? m_out->size() + (at - m_copied) : at;
        if (cut - (m_cuts.empty() ? 0 : m_cuts.back()) >= m_pieceBytes)
            m_cuts.push_back(cut);
    }

    // Past the text of a script, style or the like: the end of its end tag.
    size_t rawTextEnd(const Tag& tag) const
    {
        const std::string_view name = gumbo_normalized_tagname(tag.tag);
        for (size_t at = tag.end; (at = m_html.find("</", at)) != npos; at += 2) {
            const size_t nameEnd = at + 2 + name.size();
            if (nameEnd > m_html.size())
                return npos;
            bool same = true;
            for (size_t index = 0; index < name.size() && same; ++index)
                same = lowered(m_html[at + 2 + index]) == name[index];
            if (same && (nameEnd == m_html.size() || isTagSpace(m_html[nameEnd]) || m_html[nameEnd] == '/' ||
                         m_html[nameEnd] == '>'))
                return readTag(at + 2).end;
        }
        return npos;
    }

    // The depth once a start tag has closed the elements it implies the end
    // of (a paragraph before a block, an item before the next, a cell before
    // the next).
    size_t depthAfterImpliedEnds(const Tag& tag) const
    {
        const GumboTag name = tag.tag;
        const auto is = [](GumboTag wanted) { return [wanted](const Tag& open) { return open.tag == wanted; }; };
        size_t depth = m_open.depth();
        if (closesParagraph(name) && m_open.isOpen(GUMBO_TAG_P))
            depth = m_open.depthAfterClosing(depth, is(GUMBO_TAG_P),
                                             [](const Tag& open) { return isScopeMarker(open.tag) || open.tag == GUMBO_TAG_BUTTON; });
        const auto stopsItemSearch = [](const Tag& open) {
            return isSpecial(open.tag) && open.tag != GUMBO_TAG_ADDRESS && open.tag != GUMBO_TAG_DIV && open.tag != GUMBO_TAG_P;
        };
        if (name == GUMBO_TAG_LI && m_open.isOpen(GUMBO_TAG_LI))
            depth = m_open.depthAfterClosing(depth, is(GUMBO_TAG_LI), stopsItemSearch);
        if ((name == GUMBO_TAG_DD || name == GUMBO_TAG_DT) && (m_open.isOpen(GUMBO_TAG_DD) || m_open.isOpen(GUMBO_TAG_DT)))
            depth = m_open.depthAfterClosing(
                depth, [](const Tag& open) { return open.tag == GUMBO_TAG_DD || open.tag == GUMBO_TAG_DT; }, stopsItemSearch);
        const auto closesTop = [&](auto matches) {
            if (depth > 0 && matches(m_open.at(depth)))
                --depth;
        };
        if (isHeading(name))
            closesTop([](const Tag& open) { return isHeading(open.tag); });
        if (name == GUMBO_TAG_OPTION || name == GUMBO_TAG_OPTGROUP)
            closesTop(is(GUMBO_TAG_OPTION));
        if (name == GUMBO_TAG_OPTGROUP)
            closesTop(is(GUMBO_TAG_OPTGROUP));
        const auto tableStops = [](const Tag& open) {
            return open.tag == GUMBO_TAG_TABLE || open.tag == GUMBO_TAG_HTML || open.tag == GUMBO_TAG_TEMPLATE;
        };
        if (name == GUMBO_TAG_TD || name == GUMBO_TAG_TH)
            depth = m_open.depthAfterClosing(
                depth, [](const Tag& open) { return open.tag == GUMBO_TAG_TD || open.tag == GUMBO_TAG_TH; },
                [&](const Tag& open) { return tableStops(open) || open.tag == GUMBO_TAG_TR || isTableSection(open.tag); });
        if (name == GUMBO_TAG_TR)
            depth = m_open.depthAfterClosing(depth, is(GUMBO_TAG_TR),
                                             [&](const Tag& open) { return tableStops(open) || isTableSection(open.tag); });
        if (isTableSection(name))
            depth = m_open.depthAfterClosing(depth, [](const Tag& open) { return isTableSection(open.tag); }, tableStops);
        if (name == GUMBO_TAG_A || name == GUMBO_TAG_NOBR)
            depth = m_open.depthAfterClosing(depth, is(name), [](const Tag& open) { return isSpecial(open.tag); });
        if (name == GUMBO_TAG_BUTTON && m_open.isOpen(GUMBO_TAG_BUTTON))
            depth = m_open.depthAfterClosing(depth, is(name), [](const Tag& open) { return isScopeMarker(open.tag); });
        return depth;
    }

    // The depth once an end tag has closed what it closes: a block's closes
    // what is open inside it as far as the nearest table or cell; an ordinary
    // element's only what is inside it up to the nearest block.
    size_t depthAfterEndTag(const Tag& tag) const
    {
        const GumboTag name = tag.tag;
        const size_t depth = m_open.depth();
        if (name == GUMBO_TAG_HTML || name == GUMBO_TAG_HEAD || name == GUMBO_TAG_BODY || name == GUMBO_TAG_BR)
            return depth;
        if (isHeading(name))
            return m_open.depthAfterClosing(depth, [](const Tag& open) { return isHeading(open.tag); },
                                            [](const Tag& open) { return isScopeMarker(open.tag); });
        if (!isSpecial(name))
            return m_open.depthAfterClosing(depth, [&](const Tag& open) { return open.is(tag); },
                                            [](const Tag& open) { return isSpecial(open.tag); });
        if (!m_open.isOpen(name))
            return depth;
        return m_open.depthAfterClosing(depth, [&](const Tag& open) { return open.tag == name; }, [name](const Tag& open) {
            return isScopeMarker(open.tag) || (name == GUMBO_TAG_P && open.tag == GUMBO_TAG_BUTTON) ||
                   (name == GUMBO_TAG_LI && (open.tag == GUMBO_TAG_OL || open.tag == GUMBO_TAG_UL));
        });
    }

    // Leaves m_html[from, to) out of the result.
    void leaveOut(size_t from, size_t to)
    {
        if (!m_out) {
            m_out.emplace();
            m_out->reserve(m_html.size());
        }
        m_out->append(m_html.substr(m_copied, from - m_copied));
        m_copied = to;
    }

    std::string_view m_html;
    size_t m_maximumDepth;
    size_t m_pieceBytes;
    std::vector<size_t> m_cuts;
    OpenElements m_open;
    FormattingElements m_formatting;
    // How many start tags of each name were left out and still wait for their end tag.
    std::map<std::string, size_t> m_leftOut;
    std::optional<std::string> m_out;
    size_t m_copied = 0; // how much of m_html is in m_out or left out
};

} // namespace

std::optional<std::string> flattenDeepNesting(std::string_view html, size_t maximumDepth)
{
    return Flattener(html, maximumDepth).run().flattened;
}

BoundedMarkup boundNestingAndFindCuts(std::string_view html, size_t pieceBytes, size_t maximumDepth)
{
    return Flattener(html, maximumDepth, std::max<size_t>(pieceBytes, 1)).run();
}

} // namespace ui
