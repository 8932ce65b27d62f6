/*
 * Tests KeychainTool, which keeps passwords by service and account in keychain.json under the
 * preferences folder. Each test gets its own TestFolder, and log lines go to a callback that drops
 * them. The tests cover first-write-wins adds, the file's permissions, refusing a file that is
 * unreadable or not a regular file while leaving it untouched, and storing the device identifier
 * only when none is stored yet.
 */
#include <regex>
#include <string>
#include <sys/stat.h>
#include <gtest/gtest.h>

#include "Core/KeychainTool.h"
#include "Foundation/Files.h"
#include "Foundation/Log.h"
#include "Foundation/Paths.h"
#include "platform/TestFolder.h"
#include "support/FifoRelease.h"

class KeychainToolTest : public ::testing::Test {
protected:
    TestFolder folder;
    fnd::LogCapture quiet {[](const std::string&) { }};
};

TEST_F(KeychainToolTest, PasswordsAreAddedOnceAndReadBack)
{
    EXPECT_EQ(KeychainTool::passwordForService("s", "a"), std::nullopt);
    EXPECT_TRUE(KeychainTool::addPassword("s", "a", "first"));
    // A second add for the same service and account fails and keeps the first value.
    EXPECT_FALSE(KeychainTool::addPassword("s", "a", "second"));
    EXPECT_TRUE(KeychainTool::addPassword("s", "b", "other"));
    EXPECT_EQ(KeychainTool::passwordForService("s", "a"), "first");
    EXPECT_EQ(KeychainTool::passwordForService("s", "b"), "other");
    // Lookups need both keys to match: the same account under another service is not found.
    EXPECT_EQ(KeychainTool::passwordForService("t", "a"), std::nullopt);
}

TEST_F(KeychainToolTest, KeychainFileIsOwnerOnly)
{
    ASSERT_TRUE(KeychainTool::addPassword("s", "a", "secret"));
    struct stat info {};
    ASSERT_EQ(stat((fnd::Paths::preferences() + "/keychain.json").c_str(), &info), 0);
    // Only the owner's read and write bits may be set.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(KeychainToolTest, UnreadableKeychainIsNeitherReadNorOverwritten)
{
    const std::string path = fnd::Paths::preferences() + "/keychain.json";
    // Both text that is not JSON and valid JSON of the wrong shape count as unreadable.
    for (const char* contents : {"not json", "[1]"}) {
        SCOPED_TRACE(contents);
        ASSERT_TRUE(fnd::writeFileAtomically(path, contents).ok);
        EXPECT_EQ(KeychainTool::passwordForService("s", "a"), std::nullopt);
        EXPECT_FALSE(KeychainTool::addPassword("s", "a", "x"));
        // The refused add leaves the file byte for byte as it was.
        EXPECT_EQ(fnd::readWholeFile(path).contents, contents);
    }
}

// A keychain that is no longer a regular file is refused at once, even a FIFO
// no one writes to, and is left in place.
TEST_F(KeychainToolTest, AKeychainThatIsNoFileIsRefusedWithoutWaiting)
{
    const std::string path = fnd::Paths::preferences() + "/keychain.json";
    // A FIFO with no writer blocks anyone who opens it for reading, so a read that opened it would
    // hang.
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    {
        FifoRelease release(path);
        EXPECT_EQ(KeychainTool::passwordForService("s", "a"), std::nullopt);
        EXPECT_FALSE(KeychainTool::addPassword("s", "a", "x"));
        EXPECT_FALSE(release.released()) << "the keychain read waited on the FIFO";
    }
    struct stat info {};
    // lstat looks at the path itself, so this shows the FIFO was neither followed nor replaced.
    ASSERT_EQ(lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST_F(KeychainToolTest, DeviceIdentifierIsStoredOnceAndReadBack)
{
    const std::string identifier = KeychainTool::uniqueDeviceID();
    if (identifier.empty())
        GTEST_SKIP() << "this machine has no identifier";
    // The identifier is 32 lower-case hex digits.
    EXPECT_TRUE(std::regex_match(identifier, std::regex("[0-9a-f]{32}"))) << identifier;
    // Reading the identifier does not store it; only storeUniqueDeviceIDToKeychain does.
    EXPECT_EQ(KeychainTool::getUniqueDeviceIDFromKeychain(), "");
    KeychainTool::storeUniqueDeviceIDToKeychain();
    EXPECT_EQ(KeychainTool::getUniqueDeviceIDFromKeychain(), identifier);
}

TEST_F(KeychainToolTest, StoringKeepsAnIdentifierStoredEarlier)
{
    // The identifier lives under service "lanjing.device", account "uniqueDeviceID". A value
    // already there wins over the machine's own.
    ASSERT_TRUE(KeychainTool::addPassword("lanjing.device", "uniqueDeviceID", "an earlier identifier"));
    KeychainTool::storeUniqueDeviceIDToKeychain();
    EXPECT_EQ(KeychainTool::getUniqueDeviceIDFromKeychain(), "an earlier identifier");
}
