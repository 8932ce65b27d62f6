/*
 * Checks how net::SystemReachability turns a folder laid out like /sys/class/net into a network
 * status, and how its notifier reports changes. FakeInterfaces builds a fresh temporary folder
 * with one subfolder per interface, holding operstate, flags and, for wireless interfaces, a
 * wireless subfolder. The notifier tests install a VirtualClock, so readings happen only when the
 * test advances time and the reading schedule is exact. The last test checks that
 * Reachability::current gives the system reader unless a fake is installed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>
#include "Foundation/Clock.h"
#include "Foundation/NotificationCenter.h"
#include "Net/SystemReachability.h"
#include "support/FakeReachability.h"

namespace {

namespace fs = std::filesystem;

// A stand-in for /sys/class/net in a temporary folder.
class FakeInterfaces {
public:
    FakeInterfaces()
    {
        // mkdtemp replaces the trailing XXXXXX in place and creates the folder, so it needs the
        // string's writable buffer; m_root is set only when it succeeds.
        std::string pattern = (fs::temp_directory_path() / "net-interfaces-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            m_root = pattern;
    }
    ~FakeInterfaces()
    {
        // The error_code overload keeps the destructor from throwing when removal fails.
        std::error_code ignored;
        fs::remove_all(m_root, ignored);
    }

    const fs::path& root() const { return m_root; }

    // `flags` as sysfs writes them; an empty operstate writes no file at all.
    void add(const std::string& name, const std::string& operstate, const std::string& flags, bool wireless = false)
    {
        fs::path folder = m_root / name;
        fs::create_directories(folder);
        // Leaving out operstate gives the reader a missing file, as in the unreadable-files case,
        // which must read NotReachable.
        if (!operstate.empty())
            std::ofstream(folder / "operstate") << operstate << '\n';
        std::ofstream(folder / "flags") << flags << '\n';
        // The wireless subfolder is the only difference between the ethernet-up and wireless-up
        // cases, and it turns ReachableViaWWAN into ReachableViaWiFi.
        if (wireless)
            fs::create_directories(folder / "wireless");
    }
    void remove(const std::string& name) { fs::remove_all(m_root / name); }

private:
    fs::path m_root;
};

struct Interface {
    std::string name;
    std::string operstate;
    std::string flags;
    bool wireless = false;
};

TEST(SystemReachability, StatusFollowsTheInterfacesThatAreUp)
{
    struct Case {
        const char* name;
        std::vector<Interface> interfaces;
        net::NetworkStatus expected;
    };
    // In these cases an interface counts when operstate is up, or is unknown with flags marking it
    // up; dormant does not count, even with the same flags as a working ethernet. A wireless
    // interface that is up gives WiFi whichever order the interfaces are listed in.
    const Case cases[] = {
        {"no interfaces", {}, net::NetworkStatus::NotReachable},
        {"loopback only", {{"lo", "unknown", "0x9"}}, net::NetworkStatus::NotReachable},
        {"loopback flag under another name", {{"lo1", "up", "0x9"}}, net::NetworkStatus::NotReachable},
        {"ethernet up", {{"lo", "unknown", "0x9"}, {"eth0", "up", "0x1003"}}, net::NetworkStatus::ReachableViaWWAN},
        {"ethernet down", {{"eth0", "down", "0x1002"}}, net::NetworkStatus::NotReachable},
        {"wireless up", {{"wlan0", "up", "0x1003", true}}, net::NetworkStatus::ReachableViaWiFi},
        {"wireless down, ethernet up", {{"wlan0", "down", "0x1002", true}, {"eth0", "up", "0x1003"}},
         net::NetworkStatus::ReachableViaWWAN},
        {"wireless wins over ethernet", {{"eth0", "up", "0x1003"}, {"wlan0", "up", "0x1003", true}},
         net::NetworkStatus::ReachableViaWiFi},
        {"tunnel in unknown state, flagged up", {{"tun0", "unknown", "0x1091"}}, net::NetworkStatus::ReachableViaWWAN},
        {"unknown state, not flagged up", {{"tun0", "unknown", "0x1090"}}, net::NetworkStatus::NotReachable},
        {"dormant", {{"wwan0", "dormant", "0x1003"}}, net::NetworkStatus::NotReachable},
        {"unreadable files", {{"eth0", "", "garbage"}}, net::NetworkStatus::NotReachable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeInterfaces folder;
        for (const Interface& interface : c.interfaces)
            folder.add(interface.name, interface.operstate, interface.flags, interface.wireless);
        // No notifier is running here, so currentStatus reads the folder as it was just written.
        net::SystemReachability reachability(folder.root().string());
        EXPECT_EQ(reachability.currentStatus(), c.expected);
    }
}

TEST(SystemReachability, MissingFolderReadsNotReachable)
{
    // A folder that does not exist reads as no network rather than as an error.
    net::SystemReachability reachability("/nonexistent/sys/class/net");
    EXPECT_EQ(reachability.currentStatus(), net::NetworkStatus::NotReachable);
}

class SystemReachabilityNotifier : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Installed before any reader is built, so notifier readings follow the virtual clock;
        // TearDown installs nullptr so later tests do not see this clock.
        m_clock = std::make_shared<fnd::VirtualClock>();
        fnd::Clock::install(m_clock);
    }
    void TearDown() override { fnd::Clock::install(nullptr); }

    std::shared_ptr<fnd::VirtualClock> m_clock;
    FakeInterfaces m_interfaces;
};

// The change callback and the change notification hear each change once, on
// the next reading after it.
TEST_F(SystemReachabilityNotifier, CallsBackOnlyWhenTheStatusChanges)
{
    m_interfaces.add("wlan0", "up", "0x1003", true);
    // With readings every 2.0 seconds, they come at 2, 4, 6 and so on after startNotifier.
    net::SystemReachability reachability(m_interfaces.root().string(), 2.0);
    std::vector<net::NetworkStatus> heard;
    reachability.setChangeCallback([&](net::NetworkStatus status) { heard.push_back(status); });
    std::vector<net::NetworkStatus> notified;
    fnd::ObserverToken observation = fnd::NotificationCenter::defaultCenter().addObserver(
        net::kReachabilityDidChange, &reachability, [&](const fnd::Notification& notification) {
            notified.push_back(static_cast<net::NetworkStatus>(fnd::intValue(fnd::at(notification.userInfo, "status"))));
        });
    reachability.startNotifier();
    // The repeated start must not add a second reader, since each change is expected exactly once
    // below.
    reachability.startNotifier();

    // The readings at 2 and 4 still see wlan0 up, and the status at start is not reported as a
    // change.
    m_clock->advance(4.0);
    EXPECT_TRUE(heard.empty());

    m_interfaces.remove("wlan0");
    m_clock->advance(1.0);
    // At 5 no reading has followed the removal; the reading at 6 is the first to see it.
    EXPECT_TRUE(heard.empty());
    m_clock->advance(1.0);
    // eth0 is seen at 8 as WWAN, and wlan0 at 10 as WiFi; the readings at 12 and 14 find no
    // change.
    m_interfaces.add("eth0", "up", "0x1003");
    m_clock->advance(2.0);
    m_interfaces.add("wlan0", "up", "0x1003", true);
    m_clock->advance(2.0);
    m_clock->advance(4.0);
    EXPECT_EQ(heard, (std::vector<net::NetworkStatus>{net::NetworkStatus::NotReachable,
                                                      net::NetworkStatus::ReachableViaWWAN,
                                                      net::NetworkStatus::ReachableViaWiFi}));
    EXPECT_EQ(notified, heard);

    reachability.stopNotifier();
    m_interfaces.remove("wlan0");
    // Ten seconds would cover five readings if the notifier were still running, and the missing
    // wlan0 would then report NotReachable.
    m_clock->advance(10.0);
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_EQ(notified.size(), 3u);
}

// The application may drop its reachability from inside the change callback.
TEST_F(SystemReachabilityNotifier, ReleasedInsideItsOwnCallbackStopsCleanly)
{
    m_interfaces.add("eth0", "up", "0x1003");
    auto reachability = std::make_shared<net::SystemReachability>(m_interfaces.root().string(), 2.0);
    int calls = 0;
    reachability->setChangeCallback([&](net::NetworkStatus) {
        ++calls;
        reachability.reset();
    });
    reachability->startNotifier();
    m_interfaces.remove("eth0");
    // The reading at 2 sees eth0 gone and calls back, and the callback destroys the reader; six
    // more seconds with eth0 back must bring no further call.
    m_clock->advance(2.0);
    m_interfaces.add("eth0", "up", "0x1003");
    m_clock->advance(6.0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(reachability, nullptr);
}

TEST(Reachability, CurrentIsTheSystemsUnlessAFakeIsInstalled)
{
    EXPECT_NE(dynamic_cast<net::SystemReachability*>(net::Reachability::current().get()), nullptr);
    auto fake = std::make_shared<FakeReachability>(net::NetworkStatus::ReachableViaWiFi);
    net::Reachability::install(fake);
    EXPECT_EQ(net::Reachability::current(), fake);

    std::vector<net::NetworkStatus> heard;
    fake->setChangeCallback([&](net::NetworkStatus status) { heard.push_back(status); });
    // A change before startNotifier is not heard, and setting the same status again afterwards is
    // not a change; only the move to WWAN reaches the callback.
    fake->setStatus(net::NetworkStatus::NotReachable);
    fake->startNotifier();
    fake->setStatus(net::NetworkStatus::NotReachable);
    fake->setStatus(net::NetworkStatus::ReachableViaWWAN);
    EXPECT_EQ(heard, std::vector<net::NetworkStatus>{net::NetworkStatus::ReachableViaWWAN});
    EXPECT_EQ(fake->currentStatus(), net::NetworkStatus::ReachableViaWWAN);

    net::Reachability::install(nullptr);
    EXPECT_NE(dynamic_cast<net::SystemReachability*>(net::Reachability::current().get()), nullptr);
}

} // namespace
