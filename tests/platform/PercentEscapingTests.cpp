/*
 * Table-driven checks of percent-escaping. Each KeptBytes rule leaves its own set of bytes as they
 * are and writes every other byte as % followed by two upper-case hex digits, with multi-byte
 * UTF-8 characters escaped byte by byte. percentDecoded must turn every such output back into the
 * original text. The decoder must accept lower-case digits and keep '+', and malformed escapes
 * give no value unless BarePercent::Literal asks for them to be kept as they are.
 */
#include <gtest/gtest.h>

#include <string>
#include "Foundation/PercentEscaping.h"

namespace {

// WholeText keeps the reserved characters ;/?:@&=+$, while Component escapes them; both escape
// space, %, #, quotes, brackets, control bytes and bytes of 0x80 and above.
TEST(PercentEscaping, WholeTextKeepsReservedCharactersComponentEscapesThem)
{
    struct Case {
        const char* name;
        std::string text;
        std::string wholeText;
        std::string component;
    };
    const Case cases[] = {
        {"letters and digits", "aZ09", "aZ09", "aZ09"},
        {"marks kept by both", "-_.!~*'()", "-_.!~*'()", "-_.!~*'()"},
        {"reserved characters", ";/?:@&=+$,", ";/?:@&=+$,", "%3B%2F%3F%3A%40%26%3D%2B%24%2C"},
        {"space", "a b", "a%20b", "a%20b"},
        {"percent", "100%", "100%25", "100%25"},
        {"hash", "#1", "%231", "%231"},
        {"quotes and brackets", "\"<>[]{}|\\^`", "%22%3C%3E%5B%5D%7B%7D%7C%5C%5E%60",
         "%22%3C%3E%5B%5D%7B%7D%7C%5C%5E%60"},
        {"chinese as utf-8 bytes", "岚鲸", "%E5%B2%9A%E9%B2%B8", "%E5%B2%9A%E9%B2%B8"},
        {"control bytes and nul", std::string("\0\n\x7f", 3), "%00%0A%7F", "%00%0A%7F"},
        {"high byte", "\xff", "%FF", "%FF"},
        {"request text", "/project/query.json?keyWord=投资 A&pageNo=1",
         "/project/query.json?keyWord=%E6%8A%95%E8%B5%84%20A&pageNo=1",
         "%2Fproject%2Fquery.json%3FkeyWord%3D%E6%8A%95%E8%B5%84%20A%26pageNo%3D1"},
        {"empty", "", "", ""},
    };
    // Both escaped forms must decode to the same original text, so the round trip holds for both
    // rules.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fnd::percentEscaped(c.text, fnd::KeptBytes::WholeText), c.wholeText);
        EXPECT_EQ(fnd::percentEscaped(c.text, fnd::KeptBytes::Component), c.component);
        EXPECT_EQ(fnd::percentDecoded(c.wholeText), c.text);
        EXPECT_EQ(fnd::percentDecoded(c.component), c.text);
    }
}

TEST(PercentEscaping, DecoderRejectsMalformedEscapesAndKeepsPlus)
{
    struct Case {
        const char* name;
        std::string text;
        std::optional<std::string> decoded;
    };
    // Decoding is a single pass: %25 becomes % and the 41 that follows stays as text, giving %41
    // rather than A.
    const Case cases[] = {
        {"plus is not a space", "a+b", "a+b"},
        {"lower-case digits", "%e5%b2%9a", "岚"},
        {"escaped percent stays single", "%2541", "%41"},
        {"lone percent", "%", std::nullopt},
        {"one digit at the end", "ab%4", std::nullopt},
        {"not hexadecimal", "%zz", std::nullopt},
        {"half hexadecimal", "%4g", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fnd::percentDecoded(c.text), c.decoded);
        // A reader that takes a bare "%" literally keeps it and reads the rest.
        EXPECT_EQ(fnd::percentDecoded(c.text, fnd::BarePercent::Literal), c.decoded ? c.decoded : c.text);
    }
}

// RequestEntry keeps the reserved characters except &, = and +, and escapes space. Unreserved
// keeps only letters, digits and -_.~. FileName escapes . and ~ as well.
TEST(PercentEscaping, EachRuleKeepsItsOwnBytes)
{
    const std::string text = "a-Z_0.~!*'();/?:@&=+$, %岚";
    struct Case {
        fnd::KeptBytes rule;
        std::string escaped;
    };
    const Case cases[] = {
        {fnd::KeptBytes::RequestEntry, "a-Z_0.~!*'();/?:@%26%3D%2B$,%20%25%E5%B2%9A"},
        {fnd::KeptBytes::Unreserved, "a-Z_0.~%21%2A%27%28%29%3B%2F%3F%3A%40%26%3D%2B%24%2C%20%25%E5%B2%9A"},
        {fnd::KeptBytes::FileName, "a-Z_0%2E%7E%21%2A%27%28%29%3B%2F%3F%3A%40%26%3D%2B%24%2C%20%25%E5%B2%9A"},
    };
    for (const Case& c : cases) {
        // The rule is traced as its integer value.
        SCOPED_TRACE(static_cast<int>(c.rule));
        EXPECT_EQ(fnd::percentEscaped(text, c.rule), c.escaped);
        EXPECT_EQ(fnd::percentDecoded(c.escaped), text);
    }
}

} // namespace
