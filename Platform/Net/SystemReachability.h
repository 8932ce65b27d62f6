#pragma once
#include <memory>
#include <string>
#include "Net/Reachability.h"

namespace fnd {
class Timer;
}

namespace net {

// Reachability read from Linux's network interfaces under a sysfs folder: Wi-Fi
// when an interface that is up and not loopback has a wireless/ folder, the
// mobile network when any other such interface is up, otherwise not reachable.
// The notifier re-reads on a repeating timer of the main run loop.
class SystemReachability final : public Reachability {
public:
    explicit SystemReachability(std::string interfacesFolder = "/sys/class/net", double pollSeconds = 2.0);
    ~SystemReachability() override;

    NetworkStatus currentStatus() override;
    void startNotifier() override;
    void stopNotifier() override;

private:
    void poll();

    std::string m_interfacesFolder;
    double m_pollSeconds = 2.0;
    NetworkStatus m_lastStatus = NetworkStatus::NotReachable;
    std::shared_ptr<fnd::Timer> m_timer;
};

} // namespace net
