#include "UI/HtmlText.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>
#include "Foundation/Utf8Repair.h"
#include "UI/HtmlTagKinds.h"
#include "UI/HtmlTokenizer.h"

namespace ui {

namespace {

using html::Tag;

// How many steps go by between two questions to the caller's `stop`.
constexpr uint64_t kStepsBetweenStopChecks = 1 << 14;

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

constexpr size_t indexOf(Tag tag)
{
    return static_cast<size_t>(tag);
}

// An element open around the text being read, with the context its content
// reads in: the innermost heading and list item around it, how deeply lists
// nest there. Depths count from 1 for the outermost element; 0 is none.
struct OpenElement {
    Tag tag = Tag::Other;
    int headingLevel = 0;
    int listDepth = 0;
    // The list item whose content this is, whose marker goes to its first block.
    size_t itemDepth = 0;
    // Of a list, how many items it has had; of a list item, its number in an
    // ordered list (0 for a bullet) and whether a block has taken its marker.
    uint32_t itemCount = 0;
    uint32_t itemNumber = 0;
    bool markerTaken = false;
    // The next element of the same tag further out, and the next one that
    // stops the search for a list item: kept so that finding either takes
    // one look, however many elements are open.
    size_t previousSame = 0;
    size_t previousStopper = 0;
};

// Turns a page's tokens into its blocks with a stack of the elements open,
// never deeper than kMaximumHtmlNesting: a start tag that would open one
// more is left out, with the end tag that would match it.
class BlockReader {
public:
    explicit BlockReader(const std::function<void(HtmlBlock&&)>& take) : m_take(take) {}

    void read(const html::Token& token)
    {
        ++m_steps;
        switch (token.kind) {
        case html::Token::Kind::Text: words(token.text); break;
        case html::Token::Kind::StartTag: startTag(token); break;
        case html::Token::Kind::EndTag: endTag(token.tag); break;
        }
    }

    // Ends every element still open, and the page.
    void finish()
    {
        popAbove(0);
        flush();
    }

    uint64_t steps() const { return m_steps; }
    size_t deepest() const { return m_deepest; }

private:
    void startTag(const html::Token& token)
    {
        const Tag tag = token.tag;
        if (tag == Tag::Br) {
            lineBreak();
            return;
        }
        if (tag == Tag::Img) {
            if (!token.text.empty())
                picture(token.text);
            return;
        }
        if (!endImpliedElements(tag))
            return;
        if (tag == Tag::Td || tag == Tag::Th)
            wordBreak();
        if (html::isVoid(tag)) {
            flush();
            return;
        }
        if (m_depth == kMaximumHtmlNesting) {
            uint32_t& leftOut = m_leftOut[indexOf(tag)];
            leftOut += leftOut < std::numeric_limits<uint32_t>::max() ? 1 : 0;
            if (html::isBlock(tag))
                flush();
            return;
        }
        push(tag);
    }

    // Closes what a start tag of `tag` ends before it opens: an open
    // paragraph before a block, the list item before the next, the cell
    // before the next. False when the tag means nothing here (a table's part
    // outside any table), as a browser ignores it.
    bool endImpliedElements(Tag tag)
    {
        if (tag == Tag::Td || tag == Tag::Th || tag == Tag::Tr || tag == Tag::Caption) {
            const size_t table = innermost(Tag::Table);
            if (table == 0)
                return false;
            const size_t row = innermost(Tag::Tr);
            popAbove((tag == Tag::Td || tag == Tag::Th) && row > table ? row : table);
            return true;
        }
        if (tag == Tag::Li) {
            const size_t item = innermost(Tag::Li);
            if (item > std::max({m_innermostStopper, innermost(Tag::Dd), innermost(Tag::Dt)}))
                popThrough(item);
        }
        if (tag == Tag::Dd || tag == Tag::Dt) {
            const size_t item = std::max(innermost(Tag::Dd), innermost(Tag::Dt));
            if (item > std::max(m_innermostStopper, innermost(Tag::Li)))
                popThrough(item);
        }
        if (html::closesParagraph(tag)) {
            const size_t paragraph = innermost(Tag::P);
            if (paragraph > scopeBoundary())
                popThrough(paragraph);
        }
        if (html::isHeading(tag) && m_depth > 0 && html::isHeading(m_open[m_depth - 1].tag))
            popThrough(m_depth);
        return true;
    }

    void endTag(Tag tag)
    {
        if (tag == Tag::Br) {
            lineBreak();
            return;
        }
        uint32_t& leftOut = m_leftOut[indexOf(tag)];
        if (leftOut > 0) {
            --leftOut;
            if (html::isBlock(tag))
                flush();
            return;
        }
        size_t open = innermost(tag);
        size_t boundary = scopeBoundary();
        if (html::isHeading(tag)) {
            open = std::max({innermost(Tag::H1), innermost(Tag::H2), innermost(Tag::H3), innermost(Tag::H4),
                             innermost(Tag::H5), innermost(Tag::H6)});
        } else if (tag == Tag::Li) {
            boundary = std::max({boundary, innermost(Tag::Ul), innermost(Tag::Ol)});
        } else if (tag == Tag::Td || tag == Tag::Th || tag == Tag::Tr || tag == Tag::Caption) {
            boundary = innermost(Tag::Table);
        } else if (tag == Tag::Table) {
            boundary = 0;
        }
        if (open > boundary)
            popThrough(open);
        else if (tag == Tag::P)
            flush(); // a browser reads "</p>" with no paragraph open as an empty one
    }

    // The depth of the innermost open `tag`; 0 when none is open.
    size_t innermost(Tag tag) const { return m_innermost[indexOf(tag)]; }

    // Where a search for an element to close gives up: at the innermost
    // table, cell or caption.
    size_t scopeBoundary() const
    {
        return std::max({innermost(Tag::Table), innermost(Tag::Td), innermost(Tag::Th), innermost(Tag::Caption)});
    }

    void push(Tag tag)
    {
        if (html::isBlock(tag))
            flush(); // what came before the block belongs to the block around it
        OpenElement element;
        if (m_depth > 0) {
            const OpenElement& parent = m_open[m_depth - 1];
            element.headingLevel = parent.headingLevel;
            element.listDepth = parent.listDepth;
            element.itemDepth = parent.itemDepth;
        }
        element.tag = tag;
        const size_t depth = m_depth + 1;
        if (html::isHeading(tag))
            element.headingLevel = html::headingLevel(tag);
        if (html::isList(tag))
            ++element.listDepth;
        if (tag == Tag::Li) {
            // An item outside any list still reads as a top-level one.
            element.listDepth = std::max(element.listDepth, 1);
            element.itemDepth = depth;
            const size_t list = std::max(innermost(Tag::Ul), innermost(Tag::Ol));
            if (list > 0) {
                OpenElement& owner = m_open[list - 1];
                ++owner.itemCount;
                element.itemNumber = owner.tag == Tag::Ol ? owner.itemCount : 0;
            }
        }
        element.previousSame = innermost(tag);
        m_innermost[indexOf(tag)] = depth;
        element.previousStopper = m_innermostStopper;
        if (html::stopsItemSearch(tag))
            m_innermostStopper = depth;
        m_open[m_depth] = element;
        m_depth = depth;
        m_deepest = std::max(m_deepest, depth);
        ++m_steps;
    }

    void pop()
    {
        const OpenElement& element = m_open[m_depth - 1];
        if (html::isBlock(element.tag))
            flush();
        m_innermost[indexOf(element.tag)] = element.previousSame;
        m_innermostStopper = element.previousStopper;
        --m_depth;
        ++m_steps;
    }

    // Closes the element at `depth` and every one inside it.
    void popThrough(size_t depth)
    {
        while (m_depth >= depth && m_depth > 0)
            pop();
    }

    void popAbove(size_t depth)
    {
        while (m_depth > depth)
            pop();
    }

    void words(std::string_view text)
    {
        m_steps += text.size();
        for (const char c : text) {
            if (isSpace(c)) {
                m_pendingSpace = !m_text.empty() && m_text.back() != '\n';
                continue;
            }
            if (m_pendingSpace)
                m_text += ' ';
            m_pendingSpace = false;
            m_text += c;
        }
    }

    void wordBreak() { m_pendingSpace = !m_text.empty() && m_text.back() != '\n'; }

    void lineBreak()
    {
        m_pendingSpace = false;
        if (!m_text.empty() && m_text.back() != '\n')
            m_text += '\n';
    }

    // Ends the text gathered so far as one block, read in the context of the
    // innermost open element.
    void flush()
    {
        while (!m_text.empty() && (m_text.back() == '\n' || m_text.back() == ' '))
            m_text.pop_back();
        m_pendingSpace = false;
        if (m_text.empty())
            return;
        HtmlBlock block = contextBlock();
        block.text = std::move(m_text);
        m_text.clear();
        m_take(std::move(block));
    }

    // A picture ends the text before it, which then reads as its own block.
    void picture(std::string_view source)
    {
        flush();
        HtmlBlock block;
        block.kind = HtmlBlockKind::Image;
        block.depth = m_depth > 0 ? m_open[m_depth - 1].listDepth : 0;
        block.source = source;
        m_take(std::move(block));
    }

    // A block of text as the innermost open element reads it: a heading, a
    // list item (taking the item's marker if no block has) or a paragraph.
    HtmlBlock contextBlock()
    {
        HtmlBlock block;
        if (m_depth == 0)
            return block;
        const OpenElement& context = m_open[m_depth - 1];
        block.depth = context.listDepth;
        if (context.headingLevel > 0) {
            block.kind = HtmlBlockKind::Heading;
            block.level = context.headingLevel;
        } else if (context.itemDepth > 0) {
            block.kind = HtmlBlockKind::ListItem;
            OpenElement& item = m_open[context.itemDepth - 1];
            if (!item.markerTaken) {
                item.markerTaken = true;
                block.marker = item.itemNumber > 0 ? std::to_string(item.itemNumber) + "." : "\u2022";
            }
        }
        return block;
    }

    const std::function<void(HtmlBlock&&)>& m_take;
    std::array<OpenElement, kMaximumHtmlNesting> m_open{};
    size_t m_depth = 0;
    size_t m_deepest = 0;
    std::array<size_t, indexOf(Tag::Count)> m_innermost{};
    size_t m_innermostStopper = 0;
    // How many start tags of each kind were left out, their end tags still to come.
    std::array<uint32_t, indexOf(Tag::Count)> m_leftOut{};
    std::string m_text;
    bool m_pendingSpace = false;
    uint64_t m_steps = 0;
};

} // namespace

HtmlReading readHtmlBlocks(std::string html, const std::function<void(HtmlBlock&&)>& take,
                           const std::function<bool()>& stop)
{
    fnd::repairUtf8(html);
    html::Tokenizer tokenizer(html);
    BlockReader reader(take);
    HtmlReading reading;
    uint64_t nextCheck = kStepsBetweenStopChecks;
    for (html::Token token; tokenizer.next(token);) {
        reader.read(token);
        if (!stop || tokenizer.steps() + reader.steps() < nextCheck)
            continue;
        nextCheck = tokenizer.steps() + reader.steps() + kStepsBetweenStopChecks;
        if (stop()) {
            reading.stopped = true;
            break;
        }
    }
    if (!reading.stopped)
        reader.finish();
    reading.steps = tokenizer.steps() + reader.steps();
    reading.deepestNesting = reader.deepest();
    return reading;
}

std::vector<HtmlBlock> htmlBlocks(const std::string& html)
{
    std::vector<HtmlBlock> blocks;
    readHtmlBlocks(html, [&blocks](HtmlBlock&& block) { blocks.push_back(std::move(block)); });
    return blocks;
}

std::string blocksToText(const std::vector<HtmlBlock>& blocks)
{
    std::string text;
    for (const HtmlBlock& block : blocks) {
        if (block.kind == HtmlBlockKind::Image)
            continue;
        if (!text.empty())
            text += '\n';
        if (!block.marker.empty())
            text += block.marker + " ";
        text += block.text;
    }
    return text;
}

std::string htmlToText(const std::string& html)
{
    return blocksToText(htmlBlocks(html));
}

} // namespace ui
