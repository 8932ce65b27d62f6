#include <climits>
#include <set>
#include <gtest/gtest.h>

#include "StandInFixture.h"

namespace {

// Endpoints answer 1 for success and 0 for a refused request, as every test below expects.
long retCode(const fnd::Value& reply)
{
    return fnd::intValue(fnd::at(reply, "retCode"));
}

// Ids come back in row order, so comparing these vectors checks order as well as membership.
std::vector<std::string> ids(const fnd::Value& rows)
{
    std::vector<std::string> list;
    for (const auto& row : rows)
        list.push_back(fnd::textForm(fnd::at(row, "id")));
    return list;
}

// The type picks the mode, as the cases below use it: 1 newest, 2 most read, 3 filter panel, 4
// preference and empty for keyword search. fields, citys and raunds are comma-separated id lists
// in which 0 lets any value through.
DispatcherClient::Entries queryEntries(const std::string& type, const std::string& page, const std::string& keyWord = "",
                                       const std::string& fields = "", const std::string& citys = "",
                                       const std::string& raunds = "")
{
    return {{"type", type}, {"keyWord", keyWord}, {"fields", fields}, {"citys", citys}, {"raunds", raunds}, {"pageNo", page}};
}

} // namespace

using ProjectTest = StandInTest;

TEST_F(ProjectTest, QueryPagesByTenAndMarksTheLastPage)
{
    // With 28 projects at ten a page, pages 1 and 2 are full and page 3 holds the last 8. Page 4
    // lies past the end but still reports lastPage and the total.
    struct Case { const char* page; size_t rows; bool lastPage; };
    const Case cases[] = {{"1", 10, false}, {"2", 10, false}, {"3", 8, true}, {"4", 0, true}};
    std::set<std::string> seen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        fnd::Value reply = client.call("/project/query.json", queryEntries("1", c.page));
        ASSERT_EQ(retCode(reply), 1);
        EXPECT_EQ(fnd::at(reply, "data", "projects").size(), c.rows);
        EXPECT_EQ(fnd::at(reply, "page", "lastPage"), c.lastPage);
        EXPECT_EQ(fnd::intValue(fnd::at(reply, "page", "totalCount")), 28);
        // The set catches any project served on two pages.
        for (const auto& id : ids(fnd::at(reply, "data", "projects")))
            EXPECT_TRUE(seen.insert(id).second) << id << " on two pages";
    }
}

// A page number near the largest integer once overflowed the offset of the
// page's first row and read far outside the list.
TEST_F(ProjectTest, PageNumbersBeyondTheListGiveAnEmptyLastPage)
{
    // Each value is at or beyond the top of a long, and the last has more digits than a long can
    // hold. Each must still give an empty last page with the true total rather than a refusal.
    for (const std::string& page : {std::to_string(LONG_MAX), std::string("922337203685477581"), std::string("99999999999999999999")}) {
        SCOPED_TRACE(page);
        fnd::Value reply = client.call("/project/query.json", queryEntries("1", page));
        ASSERT_EQ(retCode(reply), 1);
        EXPECT_TRUE(fnd::at(reply, "data", "projects").empty());
        EXPECT_EQ(fnd::at(reply, "page", "lastPage"), true);
        EXPECT_EQ(fnd::intValue(fnd::at(reply, "page", "totalCount")), 28);
    }
}

TEST_F(ProjectTest, QueryModesChooseAndOrderProjects)
{
    struct Case { const char* name; DispatcherClient::Entries entries; std::vector<std::string> ids; };
    // A field filter keeps projects whose field is listed, and city and round lists narrow the
    // result further. Mode 1 ignores filter texts, so its page 3 is simply the last eight
    // projects.
    const Case cases[] = {
        {"filter by one field", queryEntries("3", "1", "", "101"), {"p101", "p109", "p118", "p123", "p128"}},
        {"filter by field, city and round", queryEntries("3", "1", "", "101,103", "110100,310100", "304"), {"p104", "p109"}},
        {"unlimited item lets all through", queryEntries("3", "1", "", "0", "0", "305"), {"p111", "p122", "p123"}},
        {"preference ids", queryEntries("4", "1", "", "106", "330100", ""), {"p111"}},
        {"newest ignores filter texts", queryEntries("1", "3", "", "101"), {"p121", "p122", "p123", "p124", "p125", "p126", "p127", "p128"}},
        {"search by keyword", queryEntries("", "1", "养老"), {"p110", "p116"}},
        {"keyword matching nothing", queryEntries("", "1", "不存在的词"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fnd::Value reply = client.call("/project/query.json", c.entries);
        EXPECT_EQ(ids(fnd::at(reply, "data", "projects")), c.ids);
    }

    // Most-read order is checked by readNum never rising down the page.
    fnd::Value hottest = client.call("/project/query.json", queryEntries("2", "1"));
    long previous = LONG_MAX;
    for (const auto& row : fnd::at(hottest, "data", "projects")) {
        long reads = fnd::intValue(fnd::at(row, "readNum"));
        EXPECT_LE(reads, previous);
        previous = reads;
    }
    // An unknown type is refused.
    EXPECT_EQ(retCode(client.call("/project/query.json", queryEntries("9", "1"))), 0);
}

TEST_F(ProjectTest, CollectAndUncollectShowInTheCollectedListAndRows)
{
    auto collected = [&] {
        return ids(fnd::at(client.call("/collection/query.json", investor({{"pageNo", "1"}})), "data", "projects"));
    };
    // Looks for the project's row on the investor's first newest page, where p101 and p104 both
    // sit; an id not found gives an empty Value.
    auto rowOf = [&](const std::string& id) {
        fnd::Value reply = client.call("/project/query.json", investor(queryEntries("1", "1")));
        for (const auto& row : fnd::at(reply, "data", "projects")) {
            if (fnd::textForm(fnd::at(row, "id")) == id)
                return row;
        }
        return fnd::Value();
    };
    EXPECT_EQ(collected(), (std::vector<std::string> {"p104", "p109", "p113", "p118", "p122"}));
    EXPECT_FALSE(rowOf("p101").contains("collectionId"));

    ASSERT_EQ(retCode(client.call("/collection/modify.json", investor({{"projectId", "p101"}, {"isDelete", ""}}))), 1);
    // Collecting twice keeps one entry.
    ASSERT_EQ(retCode(client.call("/collection/modify.json", investor({{"projectId", "p101"}, {"isDelete", ""}}))), 1);
    EXPECT_EQ(collected(), (std::vector<std::string> {"p101", "p104", "p109", "p113", "p118", "p122"}));
    EXPECT_TRUE(rowOf("p101").contains("collectionId"));

    // isDelete "1" removes an entry, and an empty isDelete adds one.
    ASSERT_EQ(retCode(client.call("/collection/modify.json", investor({{"projectId", "p104"}, {"isDelete", "1"}}))), 1);
    EXPECT_EQ(collected(), (std::vector<std::string> {"p101", "p109", "p113", "p118", "p122"}));
    EXPECT_FALSE(rowOf("p104").contains("collectionId"));

    // An unknown project is refused, and so is a call sent without the investor's entries.
    EXPECT_EQ(retCode(client.call("/collection/modify.json", investor({{"projectId", "p999"}, {"isDelete", ""}}))), 0);
    EXPECT_EQ(retCode(client.call("/collection/modify.json", {{"projectId", "p101"}, {"isDelete", ""}})), 0);
}

TEST_F(ProjectTest, FeedbackSharesTheCollectedListPathWithoutDisturbingIt)
{
    // Feedback sent on the collection path gets a plain success with no project list. Blank
    // feedback is refused, and the collected list still holds its five entries afterwards.
    fnd::Value thanks = client.call("/collection/query.json", investor({{"feedback", "希望增加更多早期项目"}}));
    EXPECT_EQ(retCode(thanks), 1);
    EXPECT_FALSE(fnd::at(thanks, "data").contains("projects"));
    EXPECT_EQ(retCode(client.call("/collection/query.json", investor({{"feedback", "  "}}))), 0);
    EXPECT_EQ(fnd::at(client.call("/collection/query.json", investor({{"pageNo", "1"}})), "data", "projects").size(), 5u);
}

TEST_F(ProjectTest, NotInterestedHidesTheProjectFromThatInvestorOnly)
{
    // The mark belongs to the fixture's investor only; u1005 asking the same filter still sees
    // p101.
    ASSERT_EQ(retCode(client.call("/project/addNotInterested.json", investor({{"projectId", "p101"}}))), 1);
    auto firstIds = [&](const DispatcherClient::Entries& entries) {
        return ids(fnd::at(client.call("/project/query.json", entries), "data", "projects"));
    };
    auto hidden = firstIds(investor(queryEntries("3", "1", "", "101")));
    EXPECT_EQ(hidden, (std::vector<std::string> {"p109", "p118", "p123", "p128"}));
    EXPECT_EQ(firstIds(as("u1005", "13800000005", "1", queryEntries("3", "1", "", "101"))),
              (std::vector<std::string> {"p101", "p109", "p118", "p123", "p128"}));
}

TEST_F(ProjectTest, EveryProjectHasItsDetailsAndEveryAddressIsServed)
{
    // Only the first page of projects is checked here. Each must show every key, including a team
    // that parses to a non-empty array.
    fnd::Value list = client.call("/project/query.json", queryEntries("1", "1"));
    for (const auto& row : fnd::at(list, "data", "projects")) {
        std::string id = fnd::textForm(fnd::at(row, "id"));
        SCOPED_TRACE(id);
        fnd::Value reply = client.call("/project/getDetails.json", investor({{"id", id}}));
        ASSERT_EQ(retCode(reply), 1);
        const fnd::Value& project = fnd::at(reply, "data", "project");
        for (const char* key : {"name", "intro", "field", "amount", "city", "cityId", "raund", "uid", "address",
                                "conference", "investment", "market", "product", "business", "company", "outcomes",
                                "team", "imageList"})
            EXPECT_FALSE(fnd::displayText(fnd::at(project, key)).empty()) << key;
        auto team = fnd::parseJSON(fnd::textForm(fnd::at(project, "team")));
        ASSERT_TRUE(team && team->is_array() && !team->empty());
        expectEveryAddressServed(project, *team);
    }
    // An unknown id is refused.
    EXPECT_EQ(retCode(client.call("/project/getDetails.json", investor({{"id", "p999"}}))), 0);
}

TEST_F(ProjectTest, EmptyIdAsksForTheProjectSidesOwnProject)
{
    // An empty id from the project side returns that user's own project, p101 owned by u2001. An
    // investor asking the same is refused.
    fnd::Value own = client.call("/project/getDetails.json", projectSide({{"id", ""}}));
    EXPECT_EQ(fnd::at(own, "data", "project", "id"), "p101");
    EXPECT_EQ(fnd::at(own, "data", "project", "uid"), "u2001");
    EXPECT_EQ(retCode(client.call("/project/getDetails.json", investor({{"id", ""}}))), 0);
}

TEST_F(ProjectTest, DictionaryCarriesEveryKindAndTheServiceAccount)
{
    // The dictionary must hold kinds 1 to 3, each item with id, name, val and type, plus the
    // service account's id, name and avatar.
    fnd::Value reply = client.call("/project/getDict.json");
    std::set<long> types;
    for (const auto& item : fnd::at(reply, "data", "dicts")) {
        types.insert(fnd::intValue(fnd::at(item, "type")));
        for (const char* key : {"id", "name", "val", "type"})
            EXPECT_TRUE(item.contains(key)) << key;
    }
    EXPECT_EQ(types, (std::set<long> {1, 2, 3}));
    for (const char* key : {"service_id", "service_name", "service_avatar"})
        EXPECT_FALSE(fnd::displayText(fnd::at(reply, "data", "huanxinVO", key)).empty()) << key;
}

TEST_F(ProjectTest, PlanByMailNeedsAnAddressAndAPlan)
{
    // The plan address points into the server's own files. The same request from u1003 is refused,
    // and an empty plan address is refused even for the investor.
    DispatcherClient::Entries plan {{"bpUrl", server.base() + "/files/plans/p101.html"}, {"name", "云栖智算"}};
    EXPECT_EQ(retCode(client.call("/project/sendForMail.json", investor(plan))), 1);
    // The investor under review has no e-mail address on file.
    EXPECT_EQ(retCode(client.call("/project/sendForMail.json", as("u1003", "13800000003", "1", plan))), 0);
    // An empty bpUrl is refused even for the investor, whose e-mail address is on file.
    EXPECT_EQ(retCode(client.call("/project/sendForMail.json", investor({{"bpUrl", ""}, {"name", "声旅"}}))), 0);
}

// Pages of the project query as the list screens get them: which projects,
// in which order, which of them collected, how many in all and whether more
// follow. The query chooses the projects before it makes any row, so these
// pages are those of the query that made a row for every project first.
TEST_F(ProjectTest, QueryPagesAreThoseOfEveryProjectFiltered)
{
    // u1005 has marked one project "not interested"; u1001 has collected five.
    ASSERT_EQ(retCode(client.call("/project/addNotInterested.json",
                                  as("u1005", "13800000005", "1", {{"projectId", "p127"}}))), 1);
    // Renders a reply as one line: the total, " last" when lastPage is set, then each id with its
    // collectionId in parentheses. For example, the second search page becomes "11 last: p128".
    auto described = [&](const DispatcherClient::Entries& entries) {
        const fnd::Value reply = client.call("/project/query.json", entries);
        std::string text = fnd::textForm(fnd::at(reply, "page", "totalCount"))
            + (fnd::boolValue(fnd::at(reply, "page", "lastPage")) ? " last:" : ":");
        for (const auto& row : fnd::at(reply, "data", "projects")) {
            text += " " + fnd::textForm(fnd::at(row, "id"));
            if (row.contains("collectionId"))
                text += "(" + fnd::textForm(fnd::at(row, "collectionId")) + ")";
        }
        return text;
    };
    // Queries sent as u1005, who marked p127 not interested, count 27 and show no collection ids.
    // Most read, p127 sat on page 2, so every later row moves up one and p115 leaves page 3.
    const auto hider = [](const DispatcherClient::Entries& entries) { return as("u1005", "13800000005", "1", entries); };
    struct Case { const char* name; DispatcherClient::Entries entries; const char* page; };
    const Case cases[] = {
        {"newest, page 1", investor(queryEntries("1", "1")),
         "28: p101 p102 p103 p104(c1) p105 p106 p107 p108 p109(c2) p110"},
        {"newest, page 3", investor(queryEntries("1", "3")), "28 last: p121 p122(c5) p123 p124 p125 p126 p127 p128"},
        {"most read, page 1", investor(queryEntries("2", "1")),
         "28: p122(c5) p123 p111 p104(c1) p121 p109(c2) p128 p113(c3) p117 p103"},
        {"most read, page 2", investor(queryEntries("2", "2")),
         "28: p118(c4) p101 p116 p108 p127 p114 p107 p125 p120 p105"},
        {"most read, page 3", investor(queryEntries("2", "3")), "28 last: p115 p119 p126 p102 p110 p124 p106 p112"},
        {"most read, one project hidden, page 3", hider(queryEntries("2", "3")),
         "27 last: p119 p126 p102 p110 p124 p106 p112"},
        {"newest, one project hidden, page 3", hider(queryEntries("1", "3")),
         "27 last: p121 p122 p123 p124 p125 p126 p128"},
        {"filter panel, two fields", investor(queryEntries("3", "1", "", "101,103")),
         "9 last: p101 p104(c1) p109(c2) p110 p116 p118(c4) p123 p127 p128"},
        {"preference", investor(queryEntries("4", "1", "", "0", "330100,110100", "")),
         "9 last: p101 p103 p109(c2) p111 p114 p116 p121 p122(c5) p128"},
        {"search, page 1", investor(queryEntries("", "1", "智")),
         "11: p101 p102 p107 p109(c2) p111 p113(c3) p118(c4) p121 p122(c5) p123"},
        {"search, page 2", investor(queryEntries("", "2", "智")), "11 last: p128"},
        {"signed out, newest, page 2", queryEntries("1", "2"), "28: p111 p112 p113 p114 p115 p116 p117 p118 p119 p120"},
        {"beyond the last page", investor(queryEntries("2", "9")), "28 last:"},
    };
    // Collection ids appear only on the investor's rows and never on the signed-out page, and past
    // the last page only the total and "last" remain.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(described(c.entries), c.page);
    }
}
