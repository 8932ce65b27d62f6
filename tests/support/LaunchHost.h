#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include "support/TestHost.h"

class ChatHub;

// The test host ready to boot the real AppDelegate: the messaging service is
// played by a ChatHub (installed in the messaging client for the test's length)
// and the version check answers "up to date" unless a test scripts another
// reply (a later rule wins).
//
//   LaunchHost world;
//   world.storeUser(3);
//   world.leaveGuide();
//   world.launch();
class LaunchHost {
public:
    LaunchHost();
    ~LaunchHost();
    LaunchHost(const LaunchHost&) = delete;
    LaunchHost& operator=(const LaunchHost&) = delete;

    // Boots a new AppDelegate; a second call is a relaunch with the same data folder.
    void launch();

    // Stores a signed-in user with that role, as sign-in would, whose messaging
    // account the hub knows.
    void storeUser(int32_t roleId, const std::string& account = "13800000001");
    // Stores "LOADIMAGE", as leaving the guide does.
    void leaveGuide();

    TestHost& host() { return m_host; }
    host::Driver& driver() { return m_host.driver(); }
    ChatHub& hub() { return *m_hub; }

private:
    TestHost m_host;
    std::shared_ptr<ChatHub> m_hub;
};
