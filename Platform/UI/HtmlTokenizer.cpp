/*
 * Tokenizer::next drives one pass over m_html with the cursor m_at. In Markup or Hidden mode a '<'
 * goes to readMarkup and anything else to readText; in RawText mode readRawText takes all text up
 * to the element's end tag as one token. readMarkup skips comments and bogus comments and reads
 * tags through readTag, then startTag and endTag change the mode: raw-text elements enter RawText
 * or are skipped whole, <template> enters Hidden until its matching end tag, and svg or math raise
 * m_foreignDepth. Every byte moved past is added to m_steps, and decoded text shares m_decoded, so
 * a token's text holds only until the next call.
 */
#include "UI/HtmlTokenizer.h"

#include <algorithm>

#include "UI/HtmlCharacterReferences.h"

namespace ui::html {

namespace {

constexpr size_t npos = std::string_view::npos;

// The five HTML white-space characters; a vertical tab is not one of them.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// ASCII only, so the bytes of UTF-8 sequences pass through unchanged.
char lowered(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only `text` is lowered, so `lowerCase` must already be lower case: "SRC" matches "src", but
// nothing matches "Src".
bool equalsIgnoringCase(std::string_view text, std::string_view lowerCase)
{
    if (text.size() != lowerCase.size())
        return false;
    for (size_t index = 0; index < text.size(); ++index) {
        if (lowered(text[index]) != lowerCase[index])
            return false;
    }
    return true;
}

// The name of a raw-text element as its end tag spells it.
std::string_view rawTextName(Tag tag)
{
    switch (tag) {
    case Tag::Script: return "script";
    case Tag::Style: return "style";
    case Tag::Title: return "title";
    case Tag::Iframe: return "iframe";
    case Tag::Noembed: return "noembed";
    case Tag::Noframes: return "noframes";
    case Tag::Noscript: return "noscript";
    case Tag::Textarea: return "textarea";
    case Tag::Xmp: return "xmp";
    // Other tags get an empty name; Plaintext needs none, as readRawText reads it to the page's
    // end without looking for an end tag.
    default: return {};
    }
}

} // namespace

// Loops because most reads (comments, unknown tags, hidden text) move m_at without making a token;
// the token is reset each turn so no field set by a dropped read reaches the one handed out. Each
// turn also costs a step, so a page of nothing but comments still counts.
bool Tokenizer::next(Token& token)
{
    while (m_at < m_html.size()) {
        ++m_steps;
        token = Token{};
        const bool made = m_mode == Mode::RawText ? readRawText(token)
                          : m_html[m_at] == '<'   ? readMarkup(token)
                                                  : readText(token);
        if (made)
            return true;
    }
    return false;
}

// Text runs to the next '<'. A run with no '&' or NUL is handed out as a view of the page itself;
// any other run is rebuilt in m_decoded.
bool Tokenizer::readText(Token& token)
{
    const size_t start = m_at;
    size_t end = start;
    bool plain = true;
    for (; end < m_html.size() && m_html[end] != '<'; ++end)
        plain = plain && m_html[end] != '&' && m_html[end] != '\0';
    // Steps are counted even in Hidden mode, where the text is then dropped.
    m_steps += end - start;
    m_at = end;
    if (m_mode == Mode::Hidden)
        return false;
    if (plain) {
        token.text = m_html.substr(start, end - start);
        return true;
    }
    m_decoded.clear();
    for (size_t at = start; at < end;) {
        if (m_html[at] == '\0') {
            ++at; // a browser drops it from the text
        } else if (m_html[at] == '&') {
            // The page is cut at the run's end so a reference cannot read past the '<' into
            // markup; a '&' that starts no reference is kept as written and reading moves on one
            // byte.
            const size_t taken = readCharacterReference(m_html.substr(0, end), at, false, m_decoded);
            if (taken == 0)
                m_decoded += '&';
            at += taken > 0 ? taken : 1;
        } else {
            m_decoded += m_html[at++];
        }
    }
    token.text = m_decoded;
    // A run of nothing but NULs decodes to nothing and makes no token.
    return !m_decoded.empty();
}

bool Tokenizer::readMarkup(Token& token)
{
    const size_t size = m_html.size();
    const char next = m_at + 1 < size ? m_html[m_at + 1] : '\0';
    // Comments are checked first, so "<!--" never reaches the bogus-comment path below.
    if (m_html.substr(m_at, 4) == "<!--") {
        skipComment();
        return false;
    }
    // CDATA sections are text only inside svg or math; elsewhere "<![CDATA[" falls through to the
    // bogus comment below, which ends at the first '>'. An unclosed section runs to the page's
    // end.
    if (next == '!' && m_foreignDepth > 0 && m_html.substr(m_at, 9) == "<![CDATA[") {
        const size_t start = m_at + 9;
        size_t end = m_html.find("]]>", start);
        end = end == npos ? size : end;
        m_steps += end - m_at;
        m_at = end == size ? size : end + 3;
        token.text = m_html.substr(start, end - start);
        return m_mode != Mode::Hidden && !token.text.empty();
    }
    // Doctypes, other "<!" markup and processing instructions are skipped up to the next '>'.
    if (next == '!' || next == '?') {
        skipBogusComment(m_at + 2);
        return false;
    }
    // An end tag needs a letter after "</"; "</>" is dropped whole, and something like "</1" is
    // skipped as a bogus comment up to '>'.
    if (next == '/') {
        const char after = m_at + 2 < size ? m_html[m_at + 2] : '\0';
        if (isAsciiLetter(after))
            return readTag(m_at + 2, true, token) && endTag(token);
        if (after == '>')
            m_at += 3;
        else
            skipBogusComment(m_at + 2);
        return false;
    }
    if (isAsciiLetter(next))
        return readTag(m_at + 1, false, token) && startTag(token);
    // A '<' that starts no markup is text.
    token.text = m_html.substr(m_at++, 1);
    return m_mode != Mode::Hidden;
}

// m_at is at "<!--"; the comment ends at "-->" or "--!>", and an unclosed one takes the rest of
// the page.
void Tokenizer::skipComment()
{
    const size_t size = m_html.size();
    size_t at = m_at + 4;
    // "<!-->" and "<!--->" end at once.
    if (at < size && m_html[at] == '>') {
        m_at = at + 1;
        return;
    }
    if (m_html.substr(at, 2) == "->") {
        m_at = at + 2;
        return;
    }
    // Stays at the page's size when no closer is found.
    size_t end = size;
    for (; at + 1 < size; ++at) {
        if (m_html[at] != '-' || m_html[at + 1] != '-')
            continue;
        if (at + 2 < size && m_html[at + 2] == '>') {
            end = at + 3;
            break;
        }
        if (at + 3 < size && m_html[at + 2] == '!' && m_html[at + 3] == '>') {
            end = at + 4;
            break;
        }
    }
    m_steps += at - m_at;
    m_at = end;
}

// Skips to just past the next '>' at or after `from`, or to the page's end; std::min keeps `from`
// within the page.
void Tokenizer::skipBogusComment(size_t from)
{
    const size_t end = m_html.find('>', std::min(from, m_html.size()));
    const size_t next = end == npos ? m_html.size() : end + 1;
    m_steps += next - m_at;
    m_at = next;
}

// The name runs to white space, '/' or '>' and is mapped by tagNamed. Attributes are scanned only
// to find where the tag ends, except an <img> start tag's first "src", whose value is decoded into
// m_decoded as token.text. Every return goes through endTagAt, leaving m_at past the tag or at the
// page's end.
bool Tokenizer::readTag(size_t nameStart, bool isEnd, Token& token)
{
    const size_t size = m_html.size();
    size_t at = nameStart;
    while (at < size && !isSpace(m_html[at]) && m_html[at] != '/' && m_html[at] != '>')
        ++at;
    token.kind = isEnd ? Token::Kind::EndTag : Token::Kind::StartTag;
    token.tag = tagNamed(m_html.substr(nameStart, at - nameStart));
    const bool wantsSource = !isEnd && token.tag == Tag::Img;
    bool hasSource = false;
    for (;;) {
        while (at < size && isSpace(m_html[at]))
            ++at;
        if (at >= size)
            return endTagAt(npos);
        if (m_html[at] == '>')
            return endTagAt(at + 1);
        // A '/' not followed by '>' is skipped like white space, so "<img / src=x>" still reads
        // its src.
        if (m_html[at] == '/') {
            if (at + 1 < size && m_html[at + 1] == '>') {
                token.selfClosing = true;
                return endTagAt(at + 2);
            }
            ++at;
            continue;
        }
        // An attribute: its name (whose first character may be '='), then its value, if any.
        const size_t attributeStart = at++;
        while (at < size && !isSpace(m_html[at]) && m_html[at] != '/' && m_html[at] != '>' && m_html[at] != '=')
            ++at;
        const std::string_view name = m_html.substr(attributeStart, at - attributeStart);
        while (at < size && isSpace(m_html[at]))
            ++at;
        // An attribute with no '=' has no value; the scan goes on from here.
        if (at >= size || m_html[at] != '=')
            continue;
        ++at;
        while (at < size && isSpace(m_html[at]))
            ++at;
        if (at >= size)
            continue;
        size_t valueStart = at;
        size_t valueEnd = at;
        // A quoted value may hold '>' and white space; an unclosed quote makes the rest of the
        // page part of the tag.
        if (m_html[at] == '"' || m_html[at] == '\'') {
            valueStart = at + 1;
            valueEnd = m_html.find(m_html[at], valueStart);
            if (valueEnd == npos)
                return endTagAt(npos);
            at = valueEnd + 1;
        } else {
            // An unquoted value ends only at white space or '>', so "<a href=x/>" keeps "x/" as
            // its value and is not self-closing.
            while (at < size && !isSpace(m_html[at]) && m_html[at] != '>')
                ++at;
            valueEnd = at;
        }
        if (wantsSource && !hasSource && equalsIgnoringCase(name, "src")) {
            // A later "src" is ignored, as a browser ignores a repeated attribute.
            hasSource = true;
            m_decoded.clear();
            // The view ends at the value's end so a reference cannot read into the closing quote
            // or past it.
            const std::string_view value = m_html.substr(0, valueEnd);
            for (size_t index = valueStart; index < valueEnd;) {
                const size_t taken = m_html[index] == '&' ? readCharacterReference(value, index, true, m_decoded) : 0;
                if (taken == 0)
                    m_decoded += m_html[index];
                index += taken > 0 ? taken : 1;
            }
            token.text = m_decoded;
        }
    }
}

// npos marks a tag the page ended inside: the cursor goes to the page's end and no token is made.
bool Tokenizer::endTagAt(size_t next)
{
    const size_t end = next == npos ? m_html.size() : next;
    m_steps += end - m_at;
    m_at = end;
    return next != npos;
}

// True only for a tag tagNamed knows, read in ordinary markup; all other start tags only change
// the mode.
bool Tokenizer::startTag(const Token& token)
{
    const Tag tag = token.tag;
    // Inside a hidden element only another of its own kind counts (not a self-closing one inside
    // svg or math); raw-text elements are still skipped whole, so an end tag inside a script's
    // text cannot close the hidden part, and <plaintext> ends the page.
    if (m_mode == Mode::Hidden) {
        if (tag == m_modeTag && !(token.selfClosing && m_foreignDepth > 0))
            ++m_hiddenDepth;
        else if (m_foreignDepth == 0 && tag == Tag::Plaintext)
            m_at = m_html.size();
        else if (m_foreignDepth == 0 && holdsRawText(tag))
            skipRawText(tag);
        return false;
    }
    // Inside svg or math, tags are parts of the drawing and make no token, unless
    // leavesForeignContent says this tag ends the foreign content, which then closes at every
    // level at once.
    if (m_foreignDepth > 0) {
        if (!leavesForeignContent(tag)) {
            if (token.selfClosing)
                return false;
            if (tag == Tag::Svg || tag == Tag::Math)
                ++m_foreignDepth;
            else if (isHidden(tag))
                startHidden(tag);
            return false;
        }
        m_foreignDepth = 0;
    }
    if (tag == Tag::Svg || tag == Tag::Math) {
        // A self-closing <svg/> or <math/> opens nothing.
        m_foreignDepth = token.selfClosing ? 0 : 1;
        return false;
    }
    if (tag == Tag::Template) {
        startHidden(tag);
        return false;
    }
    // A hidden raw-text element is skipped past its end tag; any other enters RawText so its text
    // is the next token.
    if (holdsRawText(tag)) {
        if (isHidden(tag)) {
            skipRawText(tag);
        } else {
            m_mode = Mode::RawText;
            m_modeTag = tag;
        }
        return false;
    }
    return tag != Tag::Other;
}

bool Tokenizer::endTag(const Token& token)
{
    const Tag tag = token.tag;
    if (m_mode == Mode::Hidden) {
        // Only end tags of the hidden element's own kind count down, and the one that reaches zero
        // returns to Markup.
        if (tag == m_modeTag && --m_hiddenDepth == 0)
            m_mode = Mode::Markup;
        return false;
    }
    if (tag == Tag::Svg || tag == Tag::Math) {
        if (m_foreignDepth > 0)
            --m_foreignDepth;
        return false;
    }
    // End tags of unknown, hidden and raw-text elements are dropped and never close anything in
    // the reader.
    if (tag == Tag::Other || isHidden(tag) || holdsRawText(tag))
        return false;
    // An end tag the reader knows ends a drawing or formula around it, as it
    // would end the element of that name open outside it.
    m_foreignDepth = 0;
    return true;
}

// Depth starts at 1 for the element just opened; startTag and endTag count nested ones of the same
// tag.
void Tokenizer::startHidden(Tag tag)
{
    m_mode = Mode::Hidden;
    m_modeTag = tag;
    m_hiddenDepth = 1;
}

// Hands out the element's whole text up to its end tag, or to the page's end (always for
// <plaintext>), as one token and returns to Markup, leaving the end tag itself for readMarkup.
bool Tokenizer::readRawText(Token& token)
{
    const size_t start = m_at;
    const size_t end = m_modeTag == Tag::Plaintext ? npos : rawTextEnd(m_modeTag);
    const size_t textEnd = end == npos ? m_html.size() : end;
    m_steps += textEnd - start;
    m_at = textEnd;
    m_mode = Mode::Markup;
    const std::string_view text = m_html.substr(start, textEnd - start);
    // Only escapable raw text has its references read and its NULs dropped; the rest is handed out
    // as written.
    if (!holdsEscapableText(m_modeTag)) {
        token.text = text;
        return !text.empty();
    }
    m_decoded.clear();
    for (size_t index = 0; index < text.size();) {
        const size_t taken = text[index] == '&' ? readCharacterReference(text, index, false, m_decoded) : 0;
        if (taken == 0 && text[index] != '\0')
            m_decoded += text[index];
        index += taken > 0 ? taken : 1;
    }
    token.text = m_decoded;
    return !m_decoded.empty();
}

// Without an end tag, the rest of the page is the element's text.
void Tokenizer::skipRawText(Tag tag)
{
    const size_t end = rawTextEnd(tag);
    if (end == npos) {
        m_steps += m_html.size() - m_at;
        m_at = m_html.size();
        return;
    }
    m_steps += end - m_at;
    m_at = end;
    Token endTag;
    // Moves m_at past the end tag; its result is not needed, since the tag is already known.
    static_cast<void>(readTag(end + 2, true, endTag));
}

// Finds the first "</" followed by the name in any case and then white space, '/' or '>':
// "</scripts>" does not end a script, "</SCRIPT >" does.
size_t Tokenizer::rawTextEnd(Tag tag) const
{
    const std::string_view name = rawTextName(tag);
    for (size_t at = m_at; (at = m_html.find("</", at)) != npos; at += 2) {
        const size_t nameEnd = at + 2 + name.size();
        // An end tag cut off by the page's end, such as a closing "</script", counts as none.
        if (nameEnd >= m_html.size())
            return npos;
        const char after = m_html[nameEnd];
        if (equalsIgnoringCase(m_html.substr(at + 2, name.size()), name) && (isSpace(after) || after == '/' || after == '>'))
            return at;
    }
    return npos;
}

} // namespace ui::html
