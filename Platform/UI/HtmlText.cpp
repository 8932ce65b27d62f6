#include "UI/HtmlText.h"

#include <gumbo.h>
#include <algorithm>
#include <deque>
#include <memory>
#include <optional>
#include "UI/HtmlNesting.h"

namespace ui {

namespace {

// How much markup is parsed at once, at least, when a page can be cut
// between its blocks: the parser's tree is tens of times its markup.
constexpr size_t kParsedPieceBytes = 128 * 1024;

// The parser's options: it keeps no record of the page's errors, which
// nothing reads and which, each with a copy of the open elements, could
// outweigh the page many times over.
const GumboOptions& parseOptions()
{
    static const GumboOptions options = [] {
        GumboOptions made = kGumboDefaultOptions;
        made.max_errors = 0;
        return made;
    }();
    return options;
}

bool isSkipped(GumboTag tag)
{
    switch (tag) {
    case GUMBO_TAG_HEAD:
    case GUMBO_TAG_SCRIPT:
    case GUMBO_TAG_STYLE:
    case GUMBO_TAG_NOSCRIPT:
    case GUMBO_TAG_TEMPLATE:
        return true;
    default:
        return false;
    }
}

bool isBlock(GumboTag tag)
{
    switch (tag) {
    case GUMBO_TAG_P: case GUMBO_TAG_DIV: case GUMBO_TAG_LI: case GUMBO_TAG_UL:
    case GUMBO_TAG_OL: case GUMBO_TAG_H1: case GUMBO_TAG_H2: case GUMBO_TAG_H3: case GUMBO_TAG_H4:
    case GUMBO_TAG_H5: case GUMBO_TAG_H6: case GUMBO_TAG_TR: case GUMBO_TAG_TABLE: case GUMBO_TAG_SECTION:
    case GUMBO_TAG_ARTICLE: case GUMBO_TAG_HEADER: case GUMBO_TAG_FOOTER: case GUMBO_TAG_BLOCKQUOTE:
    case GUMBO_TAG_PRE: case GUMBO_TAG_HR: case GUMBO_TAG_DT: case GUMBO_TAG_DD:
        return true;
    default:
        return false;
    }
}

// 1 to 6 for <h1> to <h6>, else 0.
int headingLevel(GumboTag tag)
{
    switch (tag) {
    case GUMBO_TAG_H1: return 1;
    case GUMBO_TAG_H2: return 2;
    case GUMBO_TAG_H3: return 3;
    case GUMBO_TAG_H4: return 4;
    case GUMBO_TAG_H5: return 5;
    case GUMBO_TAG_H6: return 6;
    default: return 0;
    }
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Where the text being gathered belongs: the innermost heading or list item
// around it, else a paragraph.
struct Context {
    int headingLevel = 0;
    int listDepth = 0;
    bool inListItem = false;
    // The marker of the list item around the text, kept by that item and
    // handed to its first block only (empty once given).
    std::string* itemMarker = nullptr;
};

// Gathers text with at most one space between words and turns it into a
// block at each block boundary.
class BlockCollector {
public:
    void words(const char* text)
    {
        for (const char* c = text; *c; ++c) {
            if (isSpace(*c)) {
                m_pendingSpace = !m_text.empty() && m_text.back() != '\n';
                continue;
            }
            if (m_pendingSpace)
                m_text += ' ';
            m_pendingSpace = false;
            m_text += *c;
        }
    }
    void lineBreak()
    {
        m_pendingSpace = false;
        if (!m_text.empty() && m_text.back() != '\n')
            m_text += '\n';
    }
    // Ends the text gathered so far as one block of `context`.
    void flush(const Context& context)
    {
        while (!m_text.empty() && (m_text.back() == '\n' || m_text.back() == ' '))
            m_text.pop_back();
        m_pendingSpace = false;
        if (m_text.empty())
            return;
        HtmlBlock block;
        block.text = std::move(m_text);
        m_text.clear();
        if (context.headingLevel > 0) {
            block.kind = HtmlBlockKind::Heading;
            block.level = context.headingLevel;
        } else if (context.inListItem) {
            block.kind = HtmlBlockKind::ListItem;
            if (context.itemMarker) {
                block.marker = std::move(*context.itemMarker);
                context.itemMarker->clear();
            }
        }
        block.depth = context.listDepth;
        m_blocks.push_back(std::move(block));
    }
    // A picture ends the text before it, which then reads as its own block.
    void image(const Context& context, std::string source)
    {
        flush(context);
        HtmlBlock block;
        block.kind = HtmlBlockKind::Image;
        block.depth = context.listDepth;
        block.source = std::move(source);
        m_blocks.push_back(std::move(block));
    }
    std::vector<HtmlBlock> blocks() { return std::move(m_blocks); }

private:
    std::string m_text;
    bool m_pendingSpace = false;
    std::vector<HtmlBlock> m_blocks;
};

// Walks the page's tree in document order with a stack of its own, so that
// no page, however deep, runs out of the thread's stack.
class TreeWalk {
public:
    explicit TreeWalk(BlockCollector& out) : m_out(out) {}

    void walk(const GumboNode* root, const Context& page)
    {
        enter(root, page, nullptr);
        while (!m_open.empty()) {
            OpenElement& element = m_open.back();
            const GumboVector& children = element.node->v.element.children;
            if (element.nextChild == children.length) {
                if (element.isBlock)
                    m_out.flush(element.context);
                m_open.pop_back();
                continue;
            }
            const auto* child = static_cast<const GumboNode*>(children.data[element.nextChild++]);
            if (child->type != GUMBO_NODE_ELEMENT || child->v.element.tag != GUMBO_TAG_LI) {
                enter(child, element.context, nullptr);
                continue;
            }
            ++element.itemNumber;
            std::string marker =
                element.node->v.element.tag == GUMBO_TAG_OL ? std::to_string(element.itemNumber) + "." : "\u2022";
            Context item = element.context;
            item.inListItem = true;
            // An item outside any list (broken markup) still reads as a top-level one.
            item.listDepth = std::max(element.context.listDepth, 1);
            enter(child, item, &marker);
        }
    }

private:
    // An element whose children are being walked, with the context they
    // read in. A list item owns its marker, which the context points to.
    struct OpenElement {
        const GumboNode* node = nullptr;
        Context context;
        bool isBlock = false;
        unsigned nextChild = 0;
        long itemNumber = 0;
        std::string marker;
    };

    // Reads `node` in `context`: its text or picture at once, an element's
    // children once it is open. `marker` is a list item's.
    void enter(const GumboNode* node, Context context, std::string* marker)
    {
        if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_CDATA) {
            m_out.words(node->v.text.text);
            return;
        }
        if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE)
            return;
        const GumboTag tag = node->v.element.tag;
        if (isSkipped(tag))
            return;
        if (tag == GUMBO_TAG_BR) {
            m_out.lineBreak();
            return;
        }
        if (tag == GUMBO_TAG_IMG) {
            const GumboAttribute* source = gumbo_get_attribute(&node->v.element.attributes, "src");
            if (source && *source->value)
                m_out.image(context, source->value);
            return;
        }
        // A deque keeps each open element where it is while deeper ones come
        // and go, so the marker a context points to stays put.
        OpenElement& element = m_open.emplace_back();
        element.node = node;
        element.isBlock = isBlock(tag);
        if (marker) {
            element.marker = std::move(*marker);
            context.itemMarker = &element.marker;
        }
        element.context = context;
        if (!element.isBlock)
            return;
        // What was gathered before this block belongs to the block around it.
        m_out.flush(element.context);
        if (int level = headingLevel(tag))
            element.context.headingLevel = level;
        if (tag == GUMBO_TAG_UL || tag == GUMBO_TAG_OL)
            ++element.context.listDepth;
    }

    BlockCollector& m_out;
    std::deque<OpenElement> m_open;
};

// The blocks of markup parsed whole.
std::vector<HtmlBlock> blocksOf(std::string_view markup)
{
    std::unique_ptr<GumboOutput, void (*)(GumboOutput*)> output(
        gumbo_parse_with_options(&parseOptions(), markup.data(), markup.size()),
        [](GumboOutput* parsed) { gumbo_destroy_output(&parseOptions(), parsed); });
    if (!output)
        return {};
    BlockCollector collector;
    const Context page;
    TreeWalk(collector).walk(output->root, page);
    collector.flush(page);
    return collector.blocks();
}

} // namespace

void forEachHtmlBlock(const std::string& html, const std::function<void(HtmlBlock&&)>& take)
{
    const BoundedMarkup bounded = boundNestingAndFindCuts(html, kParsedPieceBytes);
    const std::string_view markup = bounded.flattened ? std::string_view(*bounded.flattened) : std::string_view(html);
    size_t start = 0;
    for (size_t piece = 0; piece <= bounded.cuts.size(); ++piece) {
        const size_t end = piece < bounded.cuts.size() ? bounded.cuts[piece] : markup.size();
        for (HtmlBlock& block : blocksOf(markup.substr(start, end - start)))
            take(std::move(block));
        start = end;
    }
}

std::vector<HtmlBlock> htmlBlocks(const std::string& html)
{
    std::vector<HtmlBlock> blocks;
    forEachHtmlBlock(html, [&blocks](HtmlBlock&& block) { blocks.push_back(std::move(block)); });
    return blocks;
}

void appendBlockText(std::string& text, const HtmlBlock& block)
{
    if (block.kind == HtmlBlockKind::Image)
        return;
    if (!text.empty())
        text += '\n';
    if (!block.marker.empty())
        text += block.marker + " ";
    text += block.text;
}

std::string blocksToText(const std::vector<HtmlBlock>& blocks)
{
    std::string text;
    for (const HtmlBlock& block : blocks)
        appendBlockText(text, block);
    return text;
}

std::string htmlToText(const std::string& html)
{
    return blocksToText(htmlBlocks(html));
}

} // namespace ui
