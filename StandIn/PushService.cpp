#include "PushService.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <httplib.h>

#include "Engine/LongPoll.h"
#include "Foundation/Value.h"
#include "NewestKept.h"
#include "SequencedMessages.h"

namespace {

constexpr const char* kJson = "application/json; charset=utf-8";
constexpr double kPollHoldSeconds = 10;

// Devices, their aliases and the messages waiting for them, behind one lock.
// Each device, and each alias no device binds yet, keeps only its newest
// messages, so no sender can make the service hold more than that.
class PushExchange {
public:
    static constexpr KeptLimits kQueuedPerDevice {100, 1024 * 1024};
    static constexpr KeptLimits kWaitingPerAlias {50, 1024 * 1024};

    void bind(const std::string& device, const std::string& alias)
    {
        {
            std::lock_guard lock(m_mutex);
            m_aliasOf[device] = alias;
            // What was sent to the alias before any device answered to it.
            auto waiting = m_waitingForAlias.find(alias);
            if (waiting != m_waitingForAlias.end()) {
                waiting->second.forEach([&](const fnd::Value& message) { queueLocked(device, message); });
                m_waitingForAlias.erase(waiting);
            }
        }
        m_arrivals.notifyAll();
    }

    size_t send(const std::string& alias, const fnd::Value& message)
    {
        size_t devices = 0;
        {
            std::lock_guard lock(m_mutex);
            devices = queueForAliasLocked(alias, message);
            if (devices == 0)
                m_waitingForAlias.try_emplace(alias, kWaitingPerAlias).first->second.add(message, keptSize(message));
        }
        m_arrivals.notifyAll();
        return devices;
    }

    void sendToBound(const std::string& alias, const fnd::Value& message)
    {
        {
            std::lock_guard lock(m_mutex);
            queueForAliasLocked(alias, message);
        }
        m_arrivals.notifyAll();
    }

    // Forgets the device's messages up to `after` and gives the rest:
    // [{"seq", "message"}], oldest first.
    fnd::Value poll(const std::string& device, int64_t after)
    {
        std::lock_guard lock(m_mutex);
        return takeMessagesAfter(m_queues, device, after);
    }

    // Fires whenever a message is queued for a device, for polls held on it.
    WakeSignal& arrivals() { return m_arrivals; }

private:
    // Queues `message` for every device bound to `alias`; returns how many.
    size_t queueForAliasLocked(const std::string& alias, const fnd::Value& message)
    {
        size_t devices = 0;
        for (const auto& [device, bound] : m_aliasOf) {
            if (bound == alias) {
                queueLocked(device, message);
                ++devices;
            }
        }
        return devices;
    }
    void queueLocked(const std::string& device, const fnd::Value& message)
    {
        m_queues.try_emplace(device, kQueuedPerDevice).first->second.add({++m_lastSeq, message}, keptSize(message));
    }

    std::mutex m_mutex;
    WakeSignal m_arrivals;
    std::map<std::string, std::string> m_aliasOf;
    std::map<std::string, NewestKept<fnd::Value>> m_waitingForAlias;
    SequencedQueues m_queues;
    int64_t m_lastSeq = 0;
};

void answer(httplib::Response& response, fnd::Value reply)
{
    response.set_content(reply.dump(-1, ' ', false, fnd::Value::error_handler_t::replace), kJson);
}

void refuse(httplib::Response& response, const std::string& why)
{
    answer(response, {{"ok", false}, {"error", why}});
}

} // namespace

PushToSignedIn installPushRoutes(httplib::Server& server)
{
    auto exchange = std::make_shared<PushExchange>();
    server.Post("/push/bind.json", [exchange](const httplib::Request& request, httplib::Response& response) {
        std::optional<fnd::Value> body = fnd::parseJSON(request.body);
        const std::string device = body ? fnd::displayText(fnd::at(*body, "device")) : "";
        if (device.empty())
            return refuse(response, "no device");
        exchange->bind(device, fnd::displayText(fnd::at(*body, "alias")));
        answer(response, {{"ok", true}});
    });
    server.Post("/push/poll.json", [exchange](const httplib::Request& request, httplib::Response& response) {
        std::optional<fnd::Value> body = fnd::parseJSON(request.body);
        const std::string device = body ? fnd::displayText(fnd::at(*body, "device")) : "";
        if (device.empty())
            return refuse(response, "no device");
        const auto after = static_cast<int64_t>(fnd::doubleValue(fnd::at(*body, "after")));
        fnd::Value messages;
        if (longPoll::holdWhile(exchange->arrivals(), kPollHoldSeconds, [&] {
                messages = exchange->poll(device, after);
                return messages.empty();
            }))
            return;
        answer(response, {{"ok", true}, {"messages", messages}});
    });
    server.Post("/push/test/send.json", [exchange](const httplib::Request& request, httplib::Response& response) {
        std::optional<fnd::Value> body = fnd::parseJSON(request.body);
        const std::string alias = body ? fnd::displayText(fnd::at(*body, "alias")) : "";
        if (alias.empty())
            return refuse(response, "no alias");
        const fnd::Value message{{"title", fnd::at(*body, "title")}, {"content", fnd::at(*body, "content")}};
        answer(response, {{"ok", true}, {"devices", exchange->send(alias, message)}});
    });
    return [exchange](const std::string& alias, const fnd::Value& message) { exchange->sendToBound(alias, message); };
}
