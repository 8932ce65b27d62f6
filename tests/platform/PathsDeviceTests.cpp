/*
 * Tests that each standard folder sits at a fixed place under the root and is created by the first
 * call that asks for it, and that an empty root makes the root come from an environment variable.
 * The remaining tests check the MAC-address text. The fake interface entries are chained into a
 * list, so the choice of address can be checked without this machine's interfaces. A last test
 * checks the real result against the addresses listed under /sys/class/net.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ifaddrs.h>
#include <net/if.h>
#include <netpacket/packet.h>
#include <regex>
#include <gtest/gtest.h>

#include "Foundation/Device.h"
#include "Foundation/Log.h"
#include "Foundation/Paths.h"
#include "TestFolder.h"

TEST(Paths, FoldersLieUnderTheRootAndAreCreatedOnFirstUse)
{
    // The test folder's path is expected to act as the root for this test, so each folder must
    // come out as that path plus its relative part.
    TestFolder folder;
    struct Case { const char* name; std::string (*folderOf)(); const char* relative; };
    const Case cases[] = {
        {"documents", fnd::Paths::documents, "/Documents"},
        {"caches", fnd::Paths::caches, "/Library/Caches"},
        {"preferences", fnd::Paths::preferences, "/Library/Preferences"},
        {"chat", fnd::Paths::chat, "/Library/Chat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string expected = folder.path() + c.relative;
        // This is checked before the call, so the directory found afterwards proves that the call
        // made it.
        EXPECT_FALSE(std::filesystem::exists(expected));
        EXPECT_EQ(c.folderOf(), expected);
        EXPECT_TRUE(std::filesystem::is_directory(expected));
    }
}

TEST(Paths, RootComesFromTheEnvironmentUntilSet)
{
    TestFolder folder;
    const char* previous = std::getenv("LANJING_HOME");
    // The value is copied into a string before setenv runs, because the pointer that getenv
    // returned need not stay valid once the environment changes.
    const std::string saved = previous ? previous : "";
    setenv("LANJING_HOME", (folder.path() + "/home").c_str(), 1);
    // An empty root sends the lookup to the environment variable, which is what the next check
    // expects.
    fnd::Paths::setRoot("");
    EXPECT_EQ(fnd::Paths::root(), folder.path() + "/home");
    if (previous)
        setenv("LANJING_HOME", saved.c_str(), 1);
    else
        unsetenv("LANJING_HOME");
    // Setting the test folder back as the root keeps later folders, such as caches here, inside
    // the folder and not under the environment's home.
    fnd::Paths::setRoot(folder.path());
    EXPECT_EQ(fnd::Paths::caches(), folder.path() + "/Library/Caches");
}

namespace {

// One fake interface entry for the interface-list form of macAddressText.
struct FakeInterface {
    ifaddrs entry {};
    sockaddr_ll link {};
    char name[IFNAMSIZ] {};

    // The family defaults to AF_PACKET, the link-layer family; passing AF_INET makes an entry
    // whose address must be passed over.
    FakeInterface(const char* interfaceName, unsigned flags, std::initializer_list<unsigned char> address,
                  int family = AF_PACKET)
    {
        std::snprintf(name, sizeof name, "%s", interfaceName);
        link.sll_family = static_cast<unsigned short>(family);
        // sll_halen carries the address length, so a list of two bytes makes a short address.
        link.sll_halen = static_cast<unsigned char>(address.size());
        std::copy(address.begin(), address.end(), link.sll_addr);
        entry.ifa_name = name;
        entry.ifa_flags = flags;
        // The entry points into this object's own link and name, so a FakeInterface must not be
        // moved or copied while it is in use; the tests keep them as locals and pass pointers.
        entry.ifa_addr = reinterpret_cast<sockaddr*>(&link);
    }
};

// Links the entries through ifa_next in the given order. The last entry's ifa_next stays null
// because it was value-initialised. An empty vector passes null.
std::string macOf(std::vector<FakeInterface*> interfaces)
{
    for (size_t i = 0; i + 1 < interfaces.size(); ++i)
        interfaces[i]->entry.ifa_next = &interfaces[i + 1]->entry;
    return fnd::Device::macAddressText(interfaces.empty() ? nullptr : &interfaces.front()->entry);
}

} // namespace

TEST(Device, MacAddressIsTheFirstRealLinkAddress)
{
    FakeInterface loopback("lo", IFF_LOOPBACK | IFF_UP, {0, 0, 0, 0, 0, 0});
    FakeInterface tunnel("tun0", IFF_UP, {0, 0, 0, 0, 0, 0});
    FakeInterface inet("eth0", IFF_UP, {1, 2, 3, 4, 5, 6}, AF_INET);
    FakeInterface ethernet("eth0", IFF_UP, {0x02, 0xfc, 0x0a, 0xb0, 0x00, 0xff});
    FakeInterface wireless("wlan0", IFF_UP, {0xde, 0xad, 0xbe, 0xef, 0x00, 0x01});
    // The loopback entry, the all-zero tun0 entry and the AF_INET entry are all expected to be
    // passed over, so eth0's link address wins over wlan0, which comes after it.
    EXPECT_EQ(macOf({&loopback, &tunnel, &inet, &ethernet, &wireless}), "02:fc:0a:b0:00:ff");
}

TEST(Device, MacAddressPrefersAnInterfaceThatIsUp)
{
    FakeInterface down("eth0", 0, {0x02, 0x00, 0x00, 0x00, 0x00, 0x01});
    FakeInterface up("wlan0", IFF_UP, {0x02, 0x00, 0x00, 0x00, 0x00, 0x02});
    // An interface that is up wins even when it is listed after one that is down; when only a down
    // one exists, its address is still used.
    EXPECT_EQ(macOf({&down, &up}), "02:00:00:00:00:02");
    FakeInterface onlyDown("eth1", 0, {0x02, 0x00, 0x00, 0x00, 0x00, 0x03});
    EXPECT_EQ(macOf({&onlyDown}), "02:00:00:00:00:03");
}

TEST(Device, NoLinkAddressGivesTheFailureTextAndLogsIt)
{
    FakeInterface loopback("lo", IFF_LOOPBACK | IFF_UP, {0x00, 0x11, 0x22, 0x33, 0x44, 0x55});
    FakeInterface shortAddress("ib0", IFF_UP, {0x11, 0x22});
    struct Case { const char* name; std::vector<FakeInterface*> interfaces; };
    const Case cases[] = {
        {"no interfaces", {}},
        {"loopback only", {&loopback}},
        {"address of another length", {&shortAddress}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> lines;
        // The capture gets each log line while it lives, and it is made anew for each case, so
        // exactly one error line is expected per case.
        fnd::LogCapture capture([&](const std::string& line) { lines.push_back(line); });
        EXPECT_EQ(macOf(c.interfaces), "if_nametoindex failure");
        EXPECT_EQ(lines, std::vector<std::string>{"Error: if_nametoindex failure"});
    }
}

TEST(Device, MacAddressOfThisMachineIsOneOfItsInterfaces)
{
    // This swallows the error line that a machine without a link address would log.
    fnd::LogCapture quiet([](const std::string&) { });
    const std::string text = fnd::Device::macAddressText();
    if (text == "if_nametoindex failure")
        GTEST_SKIP() << "this machine has no interface with a link address";
    ASSERT_TRUE(std::regex_match(text, std::regex("([0-9a-f]{2}:){5}[0-9a-f]{2}"))) << text;
    bool found = false;
    // Each /sys/class/net/<name>/address file holds that interface's address in the same
    // lower-case, colon-separated form, so one of them must match the text.
    for (const auto& entry : std::filesystem::directory_iterator("/sys/class/net")) {
        std::string address;
        std::ifstream(entry.path() / "address") >> address;
        found = found || address == text;
    }
    EXPECT_TRUE(found) << text;
}
