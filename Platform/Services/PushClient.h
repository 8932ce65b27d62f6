#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>
#include "Foundation/Value.h"
#include "Services/PushChannel.h"

// The push-notification client: registration, set-up with the application key,
// the device token, remote and local notifications, tag and alias, and the six
// connection notifications it posts through fnd::NotificationCenter's default
// centre with itself as the object.
//
// Connection, as set-up drives it (each step a separate main-queue task):
//
//   state       event                    next        posted
//   Closed      setup() with a key       SetUp       kPushDidSetup
//   SetUp       (next main-queue turn)   Registered  kPushDidRegister
//   Registered  (next main-queue turn)   LoggedIn    kPushDidLogin
//   Closed      setup() with empty key   Closed      kPushServiceError {"error"}
//   any         a second setup() with a key          nothing (logged)
//
// A custom message (deliverCustomMessage, called by the push channel that
// set-up starts, or by anything else that carries messages from the push
// service) is posted as kPushDidReceiveMessage with the message as userInfo.
// The channel listens for this device (an id made once and kept in the user
// defaults) and tells the service the device's alias and tags. Nothing in this platform closes the connection yet, so
// kPushDidClose is named for observers but not posted. Main thread only,
// except deliverCustomMessage.
namespace svc {

constexpr const char* kPushDidSetup = "PushDidSetup";
constexpr const char* kPushDidClose = "PushDidClose";
constexpr const char* kPushDidRegister = "PushDidRegister";
constexpr const char* kPushDidLogin = "PushDidLogin";
constexpr const char* kPushDidReceiveMessage = "PushDidReceiveMessage";
constexpr const char* kPushServiceError = "PushServiceError";

// Notifications kept for inspection; older ones are dropped so memory stays bounded.
constexpr size_t kPushMemoryLimit = 100;

class PushClient : public std::enable_shared_from_this<PushClient> {
public:
    enum class State { Closed, SetUp, Registered, LoggedIn };

    // The application's client.
    static PushClient& shared();
    static std::shared_ptr<PushClient> create();

    // Which alerts the application wants (badge 1, sound 2, alert 4); categories
    // are accepted for the call's sake (none are used here).
    void registerForRemoteNotificationTypes(unsigned long types, const fnd::Value& categories);
    // Launch options, channel and advertising identifier are accepted for the
    // call's sake; this platform never launches from a notification. The steps
    // are queued, so observers added later in the same main-queue task hear them all.
    void setup(const fnd::Value& launchOptions, const std::string& appKey, const std::optional<std::string>& channel,
               bool apsForProduction, const std::optional<std::string>& advertisingIdentifier);
    // In debug mode every step is also written to the log.
    void setDebugMode(bool debugMode) { m_debugMode = debugMode; }

    // An empty token is ignored with a log line.
    void registerDeviceToken(const std::vector<uint8_t>& token);
    void handleRemoteNotification(const fnd::Value& notification);
    // This headless platform "shows" a notification by keeping it and logging it.
    void showLocalNotificationAtFront(const fnd::Value& notification, const std::optional<std::string>& identifierKey);

    // Replace the device's tags and alias on the service.
    void setTags(std::set<std::string> tags);
    void setAlias(std::string alias);

    // The channel set-up starts (before set-up; tests install their own).
    // Without one, set-up takes the HTTP channel where the environment names
    // the push service, and otherwise listens to nothing.
    void setChannel(std::shared_ptr<PushChannel> channel) { m_channel = std::move(channel); }
    // This device's id on the push service, made on first use and kept.
    static std::string deviceIdentifier();

    // Any thread: posts kPushDidReceiveMessage on the main queue. A message
    // that is not a JSON object is dropped with a log line.
    void deliverCustomMessage(const fnd::Value& message);

    State state() const { return m_state; }
    unsigned long notificationTypes() const { return m_notificationTypes; }
    const std::set<std::string>& tags() const { return m_tags; }
    const std::optional<std::string>& alias() const { return m_alias; }
    // Lower-case hexadecimal; empty before registerDeviceToken.
    const std::string& deviceToken() const { return m_deviceToken; }
    // The newest kPushMemoryLimit handed in, oldest first.
    const std::deque<fnd::Value>& remoteNotifications() const { return m_remoteNotifications; }
    const std::deque<fnd::Value>& frontNotifications() const { return m_frontNotifications; }

private:
    PushClient() = default;
    // Queues the move to `next`, posting `name` when it happens.
    void queueStep(State next, const char* name);
    void debugLog(const std::string& line) const;
    void startChannel();
    void bindAlias();

    State m_state = State::Closed;
    bool m_setupStarted = false;
    bool m_debugMode = false;
    unsigned long m_notificationTypes = 0;
    std::set<std::string> m_tags;
    std::optional<std::string> m_alias;
    std::string m_deviceToken;
    std::deque<fnd::Value> m_remoteNotifications;
    std::deque<fnd::Value> m_frontNotifications;
    std::shared_ptr<PushChannel> m_channel;
    bool m_channelStarted = false;
};

} // namespace svc
