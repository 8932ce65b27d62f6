#include <gtest/gtest.h>

#include <iostream>
#include <optional>
#include <set>
#include <string>

#include "Foundation/Value.h"
#include "hostile/HostileCorpus.h"
#include "hostile/HostilePictures.h"
#include "hostile/HostileScreen.h"

namespace {

// Each poisoned form differs from the valid reply and from the other forms,
// so no run repeats another under a new name.
TEST(HostileCorpus, PoisonedRepliesAreAllDifferent)
{
    const std::string valid = R"({"retCode":1,"msg":"成功","data":{"user":{"uid":"u1","roleId":2,"tags":["a"]}}})";
    std::vector<hostile::Entry> entries = hostile::poisonedEntries("reply", valid);
    std::set<std::string> names;
    std::set<std::pair<int, std::string>> deliveries;
    for (const hostile::Entry& entry : entries) {
        SCOPED_TRACE(entry.name);
        EXPECT_TRUE(names.insert(entry.name).second) << "two entries share a name";
        EXPECT_TRUE(deliveries.insert({static_cast<int>(entry.delivery), entry.body}).second) << "two entries send the same";
    }
    EXPECT_TRUE(names.count("reply, without /data/user/uid"));
    EXPECT_TRUE(names.count("reply, /data/user as []"));
    EXPECT_TRUE(names.count("reply, every text null"));
    EXPECT_TRUE(names.count("reply, every number lists 100000 deep"));
    EXPECT_TRUE(names.count("reply, /data/user/tags/0 1 MB of Chinese"));
    EXPECT_FALSE(names.count("reply, /data/user/uid 1 MB without a break")) << "an identity, not a text to read";
    EXPECT_TRUE(names.count("reply, /data/user/tags 10000 rows"));
}

// Every picture a valid reply names, also inside a text holding JSON, is
// made hostile, once per hostile picture; a reply naming none gets no
// picture entries.
TEST(HostileCorpus, PicturesOfAReplyAreMadeHostile)
{
    const std::string withPictures =
        R"({"retCode":1,"data":{"imageList":"http://127.0.0.1:9/p1.png",)"
        R"("team":"[{\"avatar\":\"http://127.0.0.1:9/a1.JPG\"}]","url":"http://127.0.0.1:9/site"}})";
    std::vector<hostile::Entry> entries = hostile::pictureEntries("reply", withPictures);
    ASSERT_EQ(entries.size(), 2u);
    for (const auto& [entry, address] :
         {std::pair{entries[0], hostile::kHugePictureAddress}, std::pair{entries[1], hostile::kGigabyteAddress}}) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(entry.body.find("p1.png"), std::string::npos);
        EXPECT_EQ(entry.body.find("a1.JPG"), std::string::npos);
        EXPECT_NE(entry.body.find("http://127.0.0.1:9/site"), std::string::npos) << "a page is no picture";
        const std::optional<fnd::Value> parsed = fnd::parseJSON(entry.body);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(fnd::displayText(fnd::at(*parsed, "data", "imageList")), address);
    }
    EXPECT_TRUE(hostile::pictureEntries("reply", R"({"retCode":1,"data":{"name":"p1.png"}})").empty());
}

// Every screen joined can be named as a test and says how to reach it; the
// counts are the size of one pass (screens x actions x corpus entries).
TEST(HostileCorpus, JoinedScreensAreWellFormed)
{
    std::set<std::string> pairs;
    size_t actions = 0;
    size_t runs = 0;
    for (const hostile::Screen& screen : hostile::joinedScreens()) {
        SCOPED_TRACE(screen.name);
        EXPECT_FALSE(screen.name.empty());
        EXPECT_TRUE(screen.reach);
        if (screen.actions.empty()) {
            EXPECT_TRUE(pairs.insert(screen.name).second) << "a screen joined twice";
            ++runs;
        }
        for (const hostile::Action& action : screen.actions) {
            EXPECT_TRUE(pairs.insert(screen.name + " " + action.name()).second) << "an action listed twice";
            EXPECT_FALSE(action.successReplies.empty()) << action.name() << " has no valid reply to poison";
            for (const std::string& reply : action.successReplies)
                EXPECT_TRUE(fnd::parseJSON(reply)) << action.name() << ": a valid reply that is no JSON";
            ++actions;
            size_t entries = hostile::corpusFor(action.successReplies).size();
            std::cout << "  " << screen.name << " " << action.name() << ": " << entries << " entries\n";
            runs += entries;
        }
    }
    std::cout << "hostile run: " << hostile::joinedScreens().size() << " screens, " << actions
              << " screen actions, " << hostile::genericEntries().size() << " generic entries, " << runs
              << " runs in all\n";
    RecordProperty("runs", static_cast<int>(runs));
}

} // namespace
