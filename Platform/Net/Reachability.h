#pragma once
#include <functional>
#include <memory>

namespace net {

enum class NetworkStatus { NotReachable = 0, ReachableViaWWAN = 1, ReachableViaWiFi = 2 };

// Posted through the default notification centre on the main thread each
// time a reachability reports a change, before its change callback runs; the
// reachability is the object, {"status": 0, 1 or 2} the userInfo.
inline constexpr const char* kReachabilityDidChange = "ReachabilityDidChange";

// Whether the internet connection can be reached, and over what. Once the
// notifier is started, the change callback is called on the main thread each
// time the status differs from the last one seen. The process has one current
// reachability: the system's, unless the test host installs a fake.
class Reachability {
public:
    using ChangeCallback = std::function<void(NetworkStatus)>;

    virtual ~Reachability() = default;

    // The reachability in use; made on first use. Main thread only.
    static std::shared_ptr<Reachability> current();
    // Installs `reachability` (nullptr restores the system's). Main thread only.
    static void install(std::shared_ptr<Reachability> reachability);

    // Reads the status now.
    virtual NetworkStatus currentStatus() = 0;
    // Both harmless to call twice.
    virtual void startNotifier() = 0;
    virtual void stopNotifier() = 0;

    void setChangeCallback(ChangeCallback callback) { m_changeCallback = std::move(callback); }

protected:
    // Posts kReachabilityDidChange, then calls the change callback, if any.
    // The callback may release this object: touch nothing after calling.
    void notifyChange(NetworkStatus status);

private:
    ChangeCallback m_changeCallback;
};

} // namespace net
