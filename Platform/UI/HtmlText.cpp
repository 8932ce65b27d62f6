#include "UI/HtmlText.h"

#include <gumbo.h>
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
    case GUMBO_TAG_P: case GUMBO_TAG_DIV: case GUMBO_TAG_BR: case GUMBO_TAG_LI: case GUMBO_TAG_UL:
    case GUMBO_TAG_OL: case GUMBO_TAG_H1: case GUMBO_TAG_H2: case GUMBO_TAG_H3: case GUMBO_TAG_H4:
    case GUMBO_TAG_H5: case GUMBO_TAG_H6: case GUMBO_TAG_TR: case GUMBO_TAG_TABLE: case GUMBO_TAG_SECTION:
    case GUMBO_TAG_ARTICLE: case GUMBO_TAG_HEADER: case GUMBO_TAG_FOOTER: case GUMBO_TAG_BLOCKQUOTE:
    case GUMBO_TAG_PRE: case GUMBO_TAG_HR: case GUMBO_TAG_DT: case GUMBO_TAG_DD:
        return true;
    default:
        return false;
    }
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Builds the text with at most one space between words and one line break between blocks.
class TextCollector {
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
    std::string text() const
    {
        std::string text = m_text;
        while (!text.empty() && text.back() == '\n')
            text.pop_back();
        return text;
    }

private:
    std::string m_text;
    bool m_pendingSpace = false;
};

void collect(const GumboNode* node, TextCollector& out)
{
    if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_CDATA) {
        out.words(node->v.text.text);
        return;
    }
    if (node->type != GUMBO_NODE_ELEMENT && node->type != GUMBO_NODE_TEMPLATE)
        return;
    GumboTag tag = node->v.element.tag;
    if (isSkipped(tag))
        return;
    bool block = isBlock(tag);
    if (block)
        out.lineBreak();
    const GumboVector& children = node->v.element.children;
    for (unsigned i = 0; i < children.length; ++i)
        collect(static_cast<const GumboNode*>(children.data[i]), out);
    if (block)
        out.lineBreak();
}

} // namespace

std::string htmlToText(const std::string& html)
{
    std::unique_ptr<GumboOutput, void (*)(GumboOutput*)> output(
        gumbo_parse_with_options(&kGumboDefaultOptions, html.data(), html.size()),
        [](GumboOutput* parsed) { gumbo_destroy_output(&kGumboDefaultOptions, parsed); });
    if (!output)
        return {};
    TextCollector collector;
    collect(output->root, collector);
    return collector.text();
}

} // namespace ui
