#pragma once
#include "Net/Reachability.h"

// Reachability under the test's control. setStatus() changes what
// currentStatus() reads and, while the notifier runs, calls the change
// callback at once when the status differs from before, as the system's
// timer would on its next reading.
class FakeReachability final : public net::Reachability {
public:
    explicit FakeReachability(net::NetworkStatus status = net::NetworkStatus::ReachableViaWiFi)
        : m_status(status)
    {
    }

    net::NetworkStatus currentStatus() override { return m_status; }
    void startNotifier() override { m_notifying = true; }
    void stopNotifier() override { m_notifying = false; }
    bool isNotifying() const { return m_notifying; }

    void setStatus(net::NetworkStatus status);

private:
    net::NetworkStatus m_status;
    bool m_notifying = false;
};
