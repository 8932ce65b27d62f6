#include <string>
#include <utility>
#include <vector>
#include <gtest/gtest.h>

#include "KeptUploads.h"
#include "SharedKept.h"

// What the stand-in keeps for many receivers is bounded in total, each item
// counted once however many receivers hold it, the oldest going first.
namespace {

constexpr KeptLimits kRoomy {100, 1000};

using Taken = std::vector<std::pair<int64_t, std::string>>;

// Everything `receiver` holds, with its numbers, oldest first.
Taken held(SharedKept<std::string>& kept, const std::string& receiver)
{
    Taken taken;
    kept.takeAfter(receiver, 0, [&taken](int64_t number, const std::string& item) { taken.emplace_back(number, item); });
    return taken;
}

std::vector<std::string> items(const Taken& taken)
{
    std::vector<std::string> found;
    for (const auto& [number, item] : taken)
        found.push_back(item);
    return found;
}

} // namespace

TEST(SharedKept, AnItemForManyReceiversIsKeptAndCountedOnce)
{
    SharedKept<std::string> kept({10, 100});
    kept.add("news", 60, {"d1", "d2", "d3"}, kRoomy);
    EXPECT_EQ(kept.items(), 1u);
    EXPECT_EQ(kept.bytes(), 60u);
    for (const char* device : {"d1", "d2", "d3"})
        EXPECT_EQ(items(held(kept, device)), std::vector<std::string> {"news"}) << device;
}

// Past the limit over all items, the oldest item goes from every receiver
// that holds it, and a receiver left with nothing is forgotten; the newest
// stays even when it alone is over the limit.
TEST(SharedKept, PastTheTotalTheOldestGoesFromEveryReceiver)
{
    struct Case { const char* name; KeptLimits total; std::vector<std::pair<std::string, size_t>> sent; std::vector<std::string> left; };
    const Case cases[] = {
        {"bytes", {10, 100}, {{"a", 40}, {"b", 40}, {"c", 40}}, {"b", "c"}},
        {"count", {2, 1000}, {{"a", 1}, {"b", 1}, {"c", 1}}, {"b", "c"}},
        {"one item over the bytes", {10, 100}, {{"a", 40}, {"huge", 500}}, {"huge"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SharedKept<std::string> kept(c.total);
        for (const auto& [item, size] : c.sent)
            kept.add(item, size, {"shared", "only " + item}, kRoomy);
        EXPECT_EQ(kept.items(), c.left.size());
        EXPECT_EQ(kept.receivers(), c.left.size() + 1) << "a receiver without items is forgotten";
        EXPECT_EQ(items(held(kept, "shared")), c.left);
    }
}

// Each receiver keeps besides only its own newest; an item it drops stays
// for the others that hold it.
TEST(SharedKept, EachReceiverKeepsItsOwnNewest)
{
    SharedKept<std::string> kept({100, 1000});
    kept.add("first", 1, {"small", "large"}, {1, 1000});
    kept.add("second", 1, {"small"}, {1, 1000});
    EXPECT_EQ(items(held(kept, "small")), std::vector<std::string> {"second"});
    EXPECT_EQ(items(held(kept, "large")), std::vector<std::string> {"first"});
    kept.forget("large");
    EXPECT_EQ(kept.items(), 1u) << "an item nobody holds is gone";
}

// Taking after a number forgets what came up to it; moving hands what one
// receiver holds to another under new numbers.
TEST(SharedKept, NumbersTellWhatAReceiverHasSeen)
{
    SharedKept<std::string> kept({100, 1000});
    kept.add("waiting", 1, {"alias"}, kRoomy);
    kept.add("before", 1, {"device"}, kRoomy);
    const Taken first = held(kept, "device");
    ASSERT_EQ(first.size(), 1u);

    kept.move("alias", "device", kRoomy);
    Taken taken;
    kept.takeAfter("device", first[0].first,
                   [&taken](int64_t number, const std::string& item) { taken.emplace_back(number, item); });
    ASSERT_EQ(items(taken), std::vector<std::string> {"waiting"});
    EXPECT_GT(taken[0].first, first[0].first) << "a moved item is numbered anew, so the receiver has not seen it";
    EXPECT_EQ(kept.items(), 1u);
    EXPECT_EQ(kept.receivers(), 1u);
}

// Uploads keep within one budget over everyone's, the oldest going first;
// an owner's new upload of a kind replaces the old.
TEST(KeptUploads, TheOldestUploadGoesPastTheBudget)
{
    KeptUploads uploads(100);
    uploads.keep("u1-card-1.png", {"image/png", std::string(40, '1')}, "u1-card-");
    uploads.keep("u2-card-2.png", {"image/png", std::string(40, '2')}, "u2-card-");
    uploads.keep("u1-card-3.png", {"image/png", std::string(10, '3')}, "u1-card-");
    EXPECT_EQ(uploads.find("u1-card-1.png"), nullptr) << "replaced by its owner";
    EXPECT_EQ(uploads.bytes(), 50u);

    uploads.keep("u3-card-4.png", {"image/png", std::string(60, '4')}, "u3-card-");
    EXPECT_EQ(uploads.find("u2-card-2.png"), nullptr) << "the oldest went";
    ASSERT_NE(uploads.find("u1-card-3.png"), nullptr);
    ASSERT_NE(uploads.find("u3-card-4.png"), nullptr);
    EXPECT_EQ(uploads.bytes(), 70u);

    uploads.keep("u4-card-5.png", {"image/png", std::string(500, '5')}, "u4-card-");
    EXPECT_NE(uploads.find("u4-card-5.png"), nullptr) << "the newest stays, however big";
    EXPECT_EQ(uploads.bytes(), 500u);
}
