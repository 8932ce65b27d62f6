#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include "UI/HtmlTagKinds.h"

// Splits a page's markup into the page's text and the tags the reader
// understands (HtmlTagKinds.h), in one pass that reads markup as a browser
// does: comments, the doctype and processing instructions, quoted attribute
// values holding '>', the text of scripts and styles up to their end tag,
// character references. What is no part of the text a person reads gives no
// token: comments, tags the reader does not know, and the content of
// scripts, styles, titles, templates and the like.
//
// Keeps no more than the token it hands out: any page, however long or
// broken, is read in time linear in its length. For the web view's own files
// only; any thread.
namespace ui::html {

struct Token {
    enum class Kind { Text, StartTag, EndTag };
    Kind kind = Kind::Text;
    Tag tag = Tag::Other;
    // A start tag written "<x/>" (which ends nothing in HTML but a drawing's part).
    bool selfClosing = false;
    // Of text, the words with their references read; of a picture's start
    // tag, its "src" (empty when it has none). Valid until the next token.
    std::string_view text;
};

class Tokenizer {
public:
    // `html` must outlive the tokenizer.
    explicit Tokenizer(std::string_view html) : m_html(html) {}

    // The next token; false once the page has ended.
    [[nodiscard]] bool next(Token& token);
    // How much reading has cost so far: bytes looked at and tokens made.
    uint64_t steps() const { return m_steps; }

private:
    // What follows a start tag: text up to its end tag, or elements skipped
    // up to the end tag matching it.
    enum class Mode { Markup, RawText, Hidden };

    bool readRawText(Token& token);
    // Reads the markup at m_html[m_at] (a '<'); true when it made a token.
    bool readMarkup(Token& token);
    bool readText(Token& token);
    // Past a comment (or any "<!", "<?", "</" that is no tag) starting at m_at.
    void skipComment();
    void skipBogusComment(size_t from);
    // Reads a tag whose name starts at `nameStart`; false when the page ends inside it.
    bool readTag(size_t nameStart, bool isEnd, Token& token);
    // Moves past a tag read up to `next`; false when the page ended inside it.
    bool endTagAt(size_t next);
    // What a start or end tag changes of the mode; true when it is handed out.
    bool startTag(const Token& token);
    bool endTag(const Token& token);
    void startHidden(Tag tag);
    // Past the text of a raw-text element `tag` and its end tag.
    void skipRawText(Tag tag);
    // Where the end tag of the raw-text element `tag` starts, at or after
    // m_at; npos when the page ends first.
    size_t rawTextEnd(Tag tag) const;

    std::string_view m_html;
    size_t m_at = 0;
    uint64_t m_steps = 0;
    Mode m_mode = Mode::Markup;
    Tag m_modeTag = Tag::Other;
    // Within a hidden element, how many of its kind are open inside it.
    size_t m_hiddenDepth = 0;
    // How many drawings and formulas are open, which read their parts'
    // self-closing tags and hide no text of a script or style tag.
    size_t m_foreignDepth = 0;
    std::string m_decoded;
};

} // namespace ui::html
