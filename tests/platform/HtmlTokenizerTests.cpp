#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "UI/HtmlTokenizer.h"
#include "support/RepeatedText.h"

namespace {

// The tokens of `html`, written out: text in quotes, tags as "<p>", "</p>",
// "<p/>", a picture's address after its tag.
std::vector<std::string> tokensOf(const std::string& html)
{
    std::vector<std::string> written;
    ui::html::Tokenizer tokenizer(html);
    for (ui::html::Token token; tokenizer.next(token);) {
        const std::string text(token.text);
        switch (token.kind) {
        case ui::html::Token::Kind::Text:
            written.push_back("'" + text + "'");
            break;
        case ui::html::Token::Kind::StartTag:
            written.push_back("<" + std::to_string(static_cast<int>(token.tag)) + (token.selfClosing ? "/>" : ">") + text);
            break;
        case ui::html::Token::Kind::EndTag:
            written.push_back("</" + std::to_string(static_cast<int>(token.tag)) + ">");
            break;
        }
    }
    return written;
}

std::string start(ui::html::Tag tag, const std::string& source = "")
{
    return "<" + std::to_string(static_cast<int>(tag)) + ">" + source;
}

std::string end(ui::html::Tag tag)
{
    return "</" + std::to_string(static_cast<int>(tag)) + ">";
}

} // namespace

// Markup is read as a browser reads it: a tag's name in any case, attribute
// values quoted or not (a '>' or "/>" inside one ends nothing), the first
// "src" of a picture with its references read, tags the reader does not know
// left out, and comments, doctypes and processing instructions giving nothing.
TEST(HtmlTokenizer, ReadsTagsAsABrowserDoes)
{
    using ui::html::Tag;
    struct Case { const char* name; std::string html; std::vector<std::string> tokens; };
    const Case cases[] = {
        {"names in any case", "<P>a</P><Div>", {start(Tag::P), "'a'", end(Tag::P), start(Tag::Div)}},
        {"unknown tags give nothing", "<span class=x>a</span><my-tag>", {"'a'"}},
        {"a picture's first source", "<IMG alt=\"a>b\" SRC='x.png?a=1&amp;b=2' src=y.png>",
         {start(Tag::Img, "x.png?a=1&b=2")}},
        {"an unquoted value ending in a slash", "<img src=a/>", {start(Tag::Img, "a/")}},
        {"a self-closing tag", "<br/><p />", {"<" + std::to_string(static_cast<int>(Tag::Br)) + "/>",
                                              "<" + std::to_string(static_cast<int>(Tag::P)) + "/>"}},
        {"an end tag's attributes", "<p>a</p class=\">\">b", {start(Tag::P), "'a'", end(Tag::P), "'b'"}},
        {"comments and the like", "<!DOCTYPE html><?xml x?><!-- <p> -->a<!---->b</ x>c</>d",
         {"'a'", "'b'", "'c'", "'d'"}},
        {"a tag the page ends inside", "a<p class=\"x", {"'a'"}},
        {"a comment the page ends inside", "a<!-- <p>", {"'a'"}},
        {"a '<' that starts nothing", "a < b <1", {"'a '", "'<'", "' b '", "'<'", "'1'"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tokensOf(c.html), c.tokens);
    }
}

// What scripts, styles, titles and templates hold gives no token, up to
// their own end tag, whatever it holds; a text area's and an example's text
// comes whole; inside a drawing, character data is text and a script's or
// style's content is markup, hidden up to its end tag.
TEST(HtmlTokenizer, HiddenAndRawTextEndAtTheirOwnEndTags)
{
    using ui::html::Tag;
    struct Case { const char* name; std::string html; std::vector<std::string> tokens; };
    const Case cases[] = {
        {"a script with tags in it", "<script>\"<p></scripts>\"</SCRIPT>a", {"'a'"}},
        {"a script never ended", "<script>a<p>b", {}},
        {"a title", "<title>t&amp;</title>a", {"'a'"}},
        {"nested templates", "<template><template><p>x</template>y</template>a", {"'a'"}},
        {"a script in a template", "<template><script>\"</template>\"</script></template>a", {"'a'"}},
        {"a text area", "<textarea><p>&lt;</textarea>", {"'<p><'"}},
        {"an example", "<xmp><p>&lt;</xmp>", {"'<p>&lt;'"}},
        {"plain text", "<plaintext></plaintext>a", {"'</plaintext>a'"}},
        {"a drawing's character data", "<svg><![CDATA[<p>]]></svg><![CDATA[x]]>a", {"'<p>'", "'a'"}},
        {"a drawing's style", "<svg><style><g/>x</style>y</svg>", {"'y'"}},
        {"a drawing's self-closing parts", "<svg><g/><style/>y", {"'y'"}},
        {"a block ends a drawing", "<math><mi><p><![CDATA[x]]>", {start(Tag::P)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tokensOf(c.html), c.tokens);
    }
}

// Each byte is looked at a bounded number of times, however the markup
// repeats: comments never ended, unended quoted values, references of
// millions of digits, script tags that never end.
TEST(HtmlTokenizer, StepsAreLinearInThePagesLength)
{
    const std::string pages[] = {
        repeated("<!-- a --!>", 100000),
        repeated("<p title=\"", 100000),
        "&#" + repeated("0", 1000000) + "65;",
        repeated("<script></scrip>", 100000),
        repeated("<svg><style>", 100000),
        repeated("&amp", 200000),
    };
    for (const std::string& page : pages) {
        SCOPED_TRACE(page.substr(0, 20));
        ui::html::Tokenizer tokenizer(page);
        for (ui::html::Token token; tokenizer.next(token);) {
        }
        EXPECT_LE(tokenizer.steps(), 3 * page.size());
    }
}
