/*
 * Drives the push client's set-up and its channel. setup() queues three state steps, each as its
 * own main-queue task that posts a notification, and starts the channel right away. The channel's
 * messages come back through deliverCustomMessage(), which reposts them on the main run loop as
 * kPushDidReceiveMessage. Tag and alias changes are stored and are sent to the channel only once
 * it has started. Queued tasks hold the client weakly, so a client that is gone posts nothing.
 */
#include "Services/PushClient.h"

#include "Foundation/Hex.h"
#include "Foundation/Log.h"
#include "Foundation/NotificationCenter.h"
#include "Foundation/ProcessReset.h"
#include "Foundation/RunLoop.h"
#include "Foundation/SecretEntries.h"
#include "Foundation/UserDefaults.h"

#include <random>

namespace svc {

namespace {

// Appends the value and then trims the front. At the limit of 100, the 101st value drops the
// oldest.
void keepNewest(std::deque<fnd::Value>& kept, const fnd::Value& value)
{
    kept.push_back(value);
    if (kept.size() > kPushMemoryLimit)
        kept.pop_front();
}

} // namespace

PushClient& PushClient::shared()
{
    // The client is made through create(), so it is owned by a shared_ptr and weak_from_this() can
    // be locked. Assigning a fresh client leaves the enable_shared_from_this link unchanged.
    static std::shared_ptr<PushClient> client = create();
    // Fresh in place, so references to the application's client stay good.
    [[maybe_unused]] static const bool registered =
        fnd::ProcessReset::add("push client", [] { *client = PushClient(); });
    return *client;
}

std::shared_ptr<PushClient> PushClient::create() { return std::shared_ptr<PushClient>(new PushClient()); }

void PushClient::debugLog(const std::string& line) const
{
    if (m_debugMode)
        fnd::log("push: " + line);
}

void PushClient::registerForRemoteNotificationTypes(unsigned long types, const fnd::Value&)
{
    m_notificationTypes = types;
    debugLog(fnd::format("notification types %lu", types));
}

void PushClient::setup(const fnd::Value&, const std::string& appKey, const std::optional<std::string>&,
                       bool apsForProduction, const std::optional<std::string>&)
{
    // Only a set-up with a key sets the flag. An empty key can therefore be followed by a working
    // set-up, but a second set-up with a key, even a different one, is ignored.
    if (m_setupStarted) {
        fnd::log("push: setup ignored: already set up");
        return;
    }
    if (appKey.empty()) {
        fnd::log("push: setup failed: the application key is empty");
        // The error is posted in a later main-queue task, like the steps, so observers added in
        // the same task still hear it.
        fnd::mainQueue().async([weak = weak_from_this()] {
            if (auto self = weak.lock())
                fnd::NotificationCenter::defaultCenter().post(kPushServiceError, self.get(),
                                                              fnd::Value{{"error", "the application key is empty"}});
        });
        return;
    }
    m_setupStarted = true;
    debugLog(apsForProduction ? "setting up (production)" : "setting up (development)");
    // The steps are queued in this order, each as a separate task, so observers see SetUp, then
    // Registered, then LoggedIn.
    queueStep(State::SetUp, kPushDidSetup);
    queueStep(State::Registered, kPushDidRegister);
    queueStep(State::LoggedIn, kPushDidLogin);
    // This runs now, before any queued step, so a binding may be sent before kPushDidSetup is
    // posted.
    startChannel();
}

std::string PushClient::deviceIdentifier()
{
    constexpr const char* kDeviceKey = "push.device";
    fnd::UserDefaults& defaults = fnd::UserDefaults::standard();
    // A stored id that is empty counts as missing and is replaced.
    if (std::optional<std::string> kept = defaults.stringForKey(kDeviceKey); kept && !kept->empty())
        return *kept;
    std::mt19937_64 random{std::random_device{}()};
    // The 64-bit value becomes 16 zero-padded lower-case hex digits; for example, 0x2a becomes
    // "000000000000002a".
    const std::string made = fnd::format("%016llx", static_cast<unsigned long long>(random()));
    defaults.setObject(made, kDeviceKey);
    return made;
}

void PushClient::startChannel()
{
    // A channel given to setChannel() before set-up is kept. If there is none and the environment
    // names no service, m_channelStarted stays false, and tags and alias are only stored.
    if (!m_channel)
        m_channel = HttpPushChannel::fromEnvironment();
    if (!m_channel)
        return;
    m_channelStarted = true;
    m_channel->start(deviceIdentifier(), [weak = weak_from_this()](const fnd::Value& message) {
        if (auto self = weak.lock())
            self->deliverCustomMessage(message);
    });
    // Sends any alias or tags that were set before set-up.
    bindAlias();
}

void PushClient::bindAlias()
{
    // Nothing is sent until there is an alias or at least one tag. A missing alias goes as ""
    // alongside the tags.
    if (m_channelStarted && (m_alias || !m_tags.empty()))
        m_channel->bind(deviceIdentifier(), m_alias.value_or(""), m_tags);
}

void PushClient::setTags(std::set<std::string> tags)
{
    m_tags = std::move(tags);
    bindAlias();
}

void PushClient::setAlias(std::string alias)
{
    m_alias = std::move(alias);
    bindAlias();
}

void PushClient::queueStep(State next, const char* name)
{
    fnd::mainQueue().async([weak = weak_from_this(), next, name] {
        auto self = weak.lock();
        if (!self)
            return;
        self->m_state = next;
        self->debugLog(name);
        fnd::NotificationCenter::defaultCenter().post(name, self.get());
    });
}

void PushClient::registerDeviceToken(const std::vector<uint8_t>& token)
{
    if (token.empty()) {
        fnd::log("push: empty device token ignored");
        return;
    }
    // The token is replaced, two lower-case hex digits per byte; for example, {0xAB, 0x01} becomes
    // "ab01". The log line shows only the byte count.
    m_deviceToken.clear();
    for (uint8_t byte : token)
        fnd::appendHexByte(m_deviceToken, byte, fnd::LetterCase::Lower);
    debugLog("device token " + std::string(fnd::kHiddenSecret) + " (" + std::to_string(token.size()) + " bytes)");
}

void PushClient::handleRemoteNotification(const fnd::Value& notification)
{
    keepNewest(m_remoteNotifications, notification);
    debugLog("remote notification " + fnd::logForm(notification));
}

void PushClient::showLocalNotificationAtFront(const fnd::Value& notification, const std::optional<std::string>&)
{
    keepNewest(m_frontNotifications, notification);
    fnd::log("push: local notification " + fnd::logForm(notification));
}

void PushClient::deliverCustomMessage(const fnd::Value& message)
{
    // The check runs on the caller's thread, before anything is posted.
    if (!fnd::isObject(message)) {
        fnd::log("push: custom message dropped: not an object: " + fnd::logForm(message));
        return;
    }
    // The message is captured by value, so the caller's copy may go away before the main loop runs
    // the task.
    fnd::RunLoop::main().postFromAnyThread([weak = weak_from_this(), message] {
        if (auto self = weak.lock()) {
            self->debugLog("custom message " + fnd::logForm(message));
            fnd::NotificationCenter::defaultCenter().post(kPushDidReceiveMessage, self.get(), message);
        }
    });
}

} // namespace svc
