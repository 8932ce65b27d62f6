#include <string>
#include <gtest/gtest.h>

#include "Core/RequestText.h"
#include "Foundation/PercentEscaping.h"

// Inside keys and values every byte is written as the whole-text rule writes
// it, except "&", "=" and "+", which would end a value, end a key or read as
// a space on the server.
TEST(RequestText, EntriesFollowTheWholeTextRuleButForTheThreeSeparators)
{
    for (int byte = 0; byte < 256; ++byte) {
        const std::string text(1, static_cast<char>(byte));
        std::string expected = fnd::percentEscaped(text, fnd::KeptBytes::WholeText);
        if (text == "&" || text == "=" || text == "+")
            expected = fnd::percentEscaped(text, fnd::KeptBytes::Component);
        SCOPED_TRACE(byte);
        EXPECT_EQ(RequestText::escapedEntry(text), expected);
    }
}

TEST(RequestText, WritesPathThenEntriesInOrder)
{
    struct Case { const char* name; std::string path; std::vector<std::pair<std::string, fnd::Value>> entries; std::string text; };
    const Case cases[] = {
        {"no entries", "/user/getBanner.json", {}, "/user/getBanner.json?"},
        {"texts, numbers, bools and null", "/project/query.json",
         {{"keyWord", "中 a&b=c+d/e"}, {"pageNo", 1}, {"on", true}, {"none", nullptr}},
         "/project/query.json?keyWord=%E4%B8%AD%20a%26b%3Dc%2Bd/e&pageNo=1&on=1&none="},
        {"a path is escaped by the whole-text rule", "/a b/c&d.json", {{"k", "v"}}, "/a%20b/c&d.json?k=v"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RequestText text(c.path);
        for (const auto& [key, value] : c.entries)
            text.add(key, value);
        EXPECT_EQ(text.text(), c.text);
    }
}
