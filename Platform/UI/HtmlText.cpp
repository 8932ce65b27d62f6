#include "UI/HtmlText.h"

#include <gumbo.h>
#include <algorithm>
#include <memory>

namespace ui {

namespace {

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

void collect(const GumboNode* node, Context context, BlockCollector& out);

void collectChildren(const GumboNode* node, const Context& context, BlockCollector& out)
{
    const GumboVector& children = node->v.element.children;
    long itemNumber = 0;
    for (unsigned i = 0; i < children.length; ++i) {
        const auto* child = static_cast<const GumboNode*>(children.data[i]);
        if (child->type != GUMBO_NODE_ELEMENT || child->v.element.tag != GUMBO_TAG_LI) {
            collect(child, context, out);
            continue;
        }
        ++itemNumber;
        std::string marker = node->v.element.tag == GUMBO_TAG_OL ? std::to_string(itemNumber) + "." : "\u2022";
        Context item = context;
        item.inListItem = true;
        // An item outside any list (broken markup) still reads as a top-level one.
        item.listDepth = std::max(context.listDepth, 1);
        item.itemMarker = &marker;
        collect(child, item, out);
    }
}

void collect(const GumboNode* node, Context context, BlockCollector& out)
{
    if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_CDATA) {
        out.words(node->v.text.text);
        return;
    }
    if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE)
        return;
    const GumboTag tag = node->v.element.tag;
    if (isSkipped(tag))
        return;
    if (tag == GUMBO_TAG_BR) {
        out.lineBreak();
        return;
    }
    if (tag == GUMBO_TAG_IMG) {
        const GumboAttribute* source = gumbo_get_attribute(&node->v.element.attributes, "src");
        if (source && *source->value)
            out.image(context, source->value);
        return;
    }
    if (!isBlock(tag)) {
        collectChildren(node, context, out);
        return;
    }
    // What was gathered before this block belongs to the block around it.
    out.flush(context);
    if (int level = headingLevel(tag))
        context.headingLevel = level;
    if (tag == GUMBO_TAG_UL || tag == GUMBO_TAG_OL)
        ++context.listDepth;
    collectChildren(node, context, out);
    out.flush(context);
}

} // namespace

std::vector<HtmlBlock> htmlBlocks(const std::string& html)
{
    std::unique_ptr<GumboOutput, void (*)(GumboOutput*)> output(
        gumbo_parse_with_options(&kGumboDefaultOptions, html.data(), html.size()),
        [](GumboOutput* parsed) { gumbo_destroy_output(&kGumboDefaultOptions, parsed); });
    if (!output)
        return {};
    BlockCollector collector;
    const Context page;
    collect(output->root, page, collector);
    collector.flush(page);
    return collector.blocks();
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
