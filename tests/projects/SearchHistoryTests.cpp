/*
 * Tests SearchHistory, a per-user list of search texts kept in UserDefaults. A table of cases
 * checks what one record() does to a seeded history. A second test checks that users' histories
 * stay separate and that a stored value of the wrong kind reads as empty. The store helper writes
 * an array under a key directly, so a case can start from any history, including one longer than
 * ten.
 */
#include <gtest/gtest.h>

#include "Foundation/UserDefaults.h"
#include "Projects/SearchHistory.h"
#include "support/TestHost.h"

namespace {

using Texts = std::vector<std::string>;

// Returns the texts from first to last inclusive, each a fixed prefix plus its number. For
// example, numbered(1, 3) gives three texts ending in 1, 2 and 3.
Texts numbered(int first, int last)
{
    Texts texts;
    for (int n = first; n <= last; ++n)
        texts.push_back("词" + std::to_string(n));
    return texts;
}

void store(const std::string& key, const Texts& texts)
{
    fnd::Value stored = fnd::Value::array();
    for (const std::string& text : texts)
        stored.push_back(text);
    fnd::UserDefaults::standard().setObject(stored, key);
}

class SearchHistoryTest : public ::testing::Test {
protected:
    TestHost host;
};

} // namespace

// What one search does to a stored history.
TEST_F(SearchHistoryTest, ASearchAddsAtTheEndKeepsTenAndNoTwins)
{
    struct Case {
        const char* name;
        std::optional<Texts> before;
        std::string search;
        Texts after;
    };
    const Case cases[] = {
        {"the first search starts a history", std::nullopt, "智能", {"智能"}},
        {"a new text goes last", Texts {"a", "b"}, "c", {"a", "b", "c"}},
        {"a stored text stays where it is", Texts {"a", "b", "c"}, "a", {"a", "b", "c"}},
        {"the eleventh drops the oldest", numbered(1, 10), "新", [] { Texts t = numbered(2, 10); t.push_back("新"); return t; }()},
        {"full, the oldest searched again moves to the end", numbered(1, 10), "词1",
         [] { Texts t = numbered(2, 10); t.push_back("词1"); return t; }()},
        {"full, another stored text changes nothing", numbered(1, 10), "词5", numbered(1, 10)},
        {"case and spaces make other texts", Texts {"ai"}, " AI ", {"ai", " AI "}},
        {"a history found over ten is trimmed", numbered(1, 13), "新", [] { Texts t = numbered(5, 13); t.push_back("新"); return t; }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SearchHistory history("u1001");
        // Clearing before each case stops the previous case's history leaking in; the first case
        // needs this to start with nothing stored.
        history.clear();
        if (c.before)
            store("searu1001", *c.before);
        // record returns the new list, and entries must read back the same list. With 13 stored
        // texts, trimming to the newest nine before adding the new text gives ten.
        EXPECT_EQ(history.record(c.search), c.after);
        EXPECT_EQ(history.entries(), c.after);
    }
}

TEST_F(SearchHistoryTest, UsersKeepTheirOwnHistoriesAndClearingRemovesOnlyOne)
{
    SearchHistory first("u1001");
    SearchHistory second("u1003");
    first.record("医疗");
    second.record("教育");
    EXPECT_EQ(first.entries(), Texts {"医疗"});
    EXPECT_EQ(second.entries(), Texts {"教育"});
    first.clear();
    // After clear, the history reads as absent (nullopt), which differs from the empty list that a
    // wrong-kind value gives below.
    EXPECT_EQ(first.entries(), std::nullopt);
    EXPECT_EQ(second.entries(), Texts {"教育"});

    // A stored value of the wrong kind reads as an empty history, not a crash.
    fnd::UserDefaults::standard().setObject("not a list", "searu1001");
    EXPECT_EQ(first.entries(), Texts {});
    EXPECT_EQ(first.record("新"), Texts {"新"});
}
