#include <filesystem>
#include <set>
#include <string>
#include <gtest/gtest.h>

#include "Core/ZVUser.h"
#include "Foundation/Paths.h"
#include "Foundation/UserDefaults.h"
#include "Profile/CacheFolder.h"
#include "profile/CacheFixture.h"
#include "support/ScreenTest.h"

namespace fs = std::filesystem;

namespace {

// The folders' own entries count too, a few kilobytes at most.
constexpr int64_t kFolderEntriesAllowance = 64 * 1024;

class CacheFolderTest : public ScreenTest {
public:
    CacheFixture fixture{host.dataFolder()};
};

} // namespace

TEST_F(CacheFolderTest, SizeCountsEverythingBeneathButNeverALinksTarget)
{
    const int64_t size = CacheFolder::sizeInBytes();
    EXPECT_GE(size, CacheFixture::kFileBytes);
    EXPECT_LT(size, CacheFixture::kFileBytes + kFolderEntriesAllowance) << "a link was followed";
    EXPECT_NEAR(CacheFolder::sizeInMegabytes(), 1.5, 0.07);
}

TEST_F(CacheFolderTest, ClearingEmptiesTheFolderAndLeavesWhatLinksPointAt)
{
    EXPECT_TRUE(CacheFolder::clear());
    EXPECT_EQ(fixture.entriesLeft(), 0u);
    EXPECT_TRUE(fs::exists(fixture.folder()));
    EXPECT_EQ(fs::file_size(fixture.outsideFile()), 5u * 1024 * 1024);
    EXPECT_TRUE(fs::exists(fixture.outsideFolder() + "/kept.bin"));
    EXPECT_EQ(CacheFolder::sizeInBytes(), 0);
}

// A picture the image cache writes between the listing and the removals
// stays, with the folder it landed in (and one made anew meanwhile): what was
// listed went, so the clearing worked.
TEST_F(CacheFolderTest, WhatArrivesAfterTheListingStaysAndIsNoFailure)
{
    const CacheFolder::Listing listing = CacheFolder::list();
    ASSERT_TRUE(listing.complete);
    ASSERT_FALSE(listing.paths.empty());
    writeBytes(fixture.folder() + "/images/thumbs/arrived.png", 100);
    fs::create_directories(fixture.folder() + "/fresh");
    writeBytes(fixture.folder() + "/fresh/new.png", 100);

    EXPECT_TRUE(CacheFolder::removeListed(listing));
    EXPECT_TRUE(fs::exists(fixture.folder() + "/images/thumbs/arrived.png"));
    EXPECT_TRUE(fs::exists(fixture.folder() + "/fresh/new.png"));
    // Only the listed folders the picture landed in are left.
    const std::set<std::string> holdingTheArrival = {fixture.folder() + "/images", fixture.folder() + "/images/thumbs"};
    for (const std::string& listed : listing.paths)
        EXPECT_EQ(fs::exists(fs::symlink_status(listed)), holdingTheArrival.count(listed) == 1) << listed;
    EXPECT_EQ(fs::file_size(fixture.outsideFile()), 5u * 1024 * 1024);
    EXPECT_TRUE(fs::exists(fixture.outsideFolder() + "/kept.bin"));
}

// A caches folder that is itself a link is neither walked nor emptied, and
// clearing says so instead of reporting success.
TEST_F(CacheFolderTest, AFolderThatIsALinkIsNotEmptiedAndNotReportedCleared)
{
    fixture.pointAtLinkToFolder();
    EXPECT_EQ(CacheFolder::sizeInBytes(), 0);
    EXPECT_FALSE(CacheFolder::clear());
    EXPECT_GT(fixture.entriesLeft(), 0u);
}

TEST_F(CacheFolderTest, AMissingFolderMeasuresZeroAndCountsAsCleared)
{
    CacheFolder::setPath(host.dataFolder() + "/no-such-folder");
    EXPECT_EQ(CacheFolder::sizeInBytes(), 0);
    EXPECT_TRUE(CacheFolder::clear());
}

// What must outlive a cache clearing lives elsewhere: the stored user and the chat store.
TEST_F(CacheFolderTest, TheDataFoldersCachesHoldNothingLasting)
{
    CacheFolder::setPath("");
    EXPECT_EQ(CacheFolder::path(), fnd::Paths::caches());
    signIn(user(1));
    fs::create_directories(fnd::Paths::chat());
    writeBytes(fnd::Paths::caches() + "/picture.png", 100);

    EXPECT_TRUE(CacheFolder::clear());
    EXPECT_NE(ZVUser::getPersonDetail(), nullptr);
    EXPECT_TRUE(fs::exists(fnd::UserDefaults::filePath()));
    EXPECT_TRUE(fs::exists(fnd::Paths::chat()));
}
