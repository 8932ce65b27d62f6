#include "PushService.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>
#include <httplib.h>

#include "Engine/LongPoll.h"
#include "Foundation/Value.h"
#include "NewestKept.h"
#include "SharedKept.h"

namespace {

constexpr const char* kJson = "application/json; charset=utf-8";
constexpr double kPollHoldSeconds = 10;

// Devices, their aliases and the messages waiting for them, behind one lock.
// A message is kept once however many devices it waits for, and all messages
// together within one budget, the oldest going first (SharedKept); each
// device, and each alias no device binds yet, besides keeps only its newest.
// Bound devices are counted too, so no sender can make the service hold more.
class PushExchange {
public:
    static constexpr KeptLimits kQueuedPerDevice {100, 1024 * 1024};
    static constexpr KeptLimits kWaitingPerAlias {50, 1024 * 1024};
    static constexpr KeptLimits kKeptInAll {10000, 32 * 1024 * 1024};
    // Past this many bound devices, the one bound longest ago is forgotten.
    static constexpr size_t kMostDevices = 10000;

    void bind(const std::string& device, const std::string& alias)
    {
        {
            std::lock_guard lock(m_mutex);
            auto binding = m_bindings.find(device);
            if (binding == m_bindings.end() && m_bindings.size() >= kMostDevices)
                forgetLongestBoundLocked();
            m_bindings[device] = {alias, ++m_lastBinding};
            // What was sent to the alias before any device answered to it.
            m_kept.move(aliasKey(alias), deviceKey(device), kQueuedPerDevice);
        }
        m_arrivals.notifyAll();
    }

    size_t send(const std::string& alias, const fnd::Value& message)
    {
        size_t devices = 0;
        {
            std::lock_guard lock(m_mutex);
            std::vector<std::string> bound = devicesBoundLocked(alias);
            devices = bound.size();
            if (bound.empty())
                m_kept.add(message, keptSize(message), {aliasKey(alias)}, kWaitingPerAlias);
            else
                m_kept.add(message, keptSize(message), bound, kQueuedPerDevice);
        }
        m_arrivals.notifyAll();
        return devices;
    }

    void sendToBound(const std::string& alias, const fnd::Value& message)
    {
        {
            std::lock_guard lock(m_mutex);
            m_kept.add(message, keptSize(message), devicesBoundLocked(alias), kQueuedPerDevice);
        }
        m_arrivals.notifyAll();
    }

    // Forgets the device's messages up to `after` and gives the rest:
    // [{"seq", "message"}], oldest first.
    fnd::Value poll(const std::string& device, int64_t after)
    {
        fnd::Value entries = fnd::Value::array();
        std::lock_guard lock(m_mutex);
        m_kept.takeAfter(deviceKey(device), after, [&entries](int64_t seq, const fnd::Value& message) {
            entries.push_back(fnd::Value {{"seq", seq}, {"message", message}});
        });
        return entries;
    }

    // Whether any alias is bound to the device (a restarted service knows none).
    bool knows(const std::string& device) const
    {
        std::lock_guard lock(m_mutex);
        return m_bindings.count(device) > 0;
    }

    // Fires whenever a message is queued for a device, for polls held on it.
    WakeSignal& arrivals() { return m_arrivals; }

private:
    struct Binding {
        std::string alias;
        uint64_t order = 0;
    };

    // Devices and aliases are told apart in the store by their first letter.
    static std::string deviceKey(const std::string& device) { return "d" + device; }
    static std::string aliasKey(const std::string& alias) { return "a" + alias; }

    std::vector<std::string> devicesBoundLocked(const std::string& alias) const
    {
        std::vector<std::string> devices;
        for (const auto& [device, binding] : m_bindings) {
            if (binding.alias == alias)
                devices.push_back(deviceKey(device));
        }
        return devices;
    }

    void forgetLongestBoundLocked()
    {
        auto longest = std::min_element(m_bindings.begin(), m_bindings.end(),
                                        [](const auto& a, const auto& b) { return a.second.order < b.second.order; });
        m_kept.forget(deviceKey(longest->first));
        m_bindings.erase(longest);
    }

    mutable std::mutex m_mutex;
    WakeSignal m_arrivals;
    std::map<std::string, Binding> m_bindings; // by device
    uint64_t m_lastBinding = 0;
    SharedKept<fnd::Value> m_kept {kKeptInAll};
};

void answer(httplib::Response& response, fnd::Value reply)
{
    response.set_content(reply.dump(-1, ' ', false, fnd::Value::error_handler_t::replace), kJson);
}

void refuse(httplib::Response& response, const std::string& why)
{
    answer(response, {{"ok", false}, {"error", why}});
}

// The application's device ids and aliases are a few dozen bytes; longer ones
// would only cost memory for every message kept for them.
constexpr size_t kLongestName = 128;

bool tooLong(const std::string& name)
{
    return name.size() > kLongestName;
}

} // namespace

PushToSignedIn installPushRoutes(httplib::Server& server)
{
    auto exchange = std::make_shared<PushExchange>();
    server.Post("/push/bind.json", [exchange](const httplib::Request& request, httplib::Response& response) {
        std::optional<fnd::Value> body = fnd::parseJSON(request.body);
        const std::string device = body ? fnd::displayText(fnd::at(*body, "device")) : "";
        const std::string alias = body ? fnd::displayText(fnd::at(*body, "alias")) : "";
        if (device.empty())
            return refuse(response, "no device");
        if (tooLong(device) || tooLong(alias))
            return refuse(response, "name too long");
        exchange->bind(device, alias);
        answer(response, {{"ok", true}});
    });
    server.Post("/push/poll.json", [exchange](const httplib::Request& request, httplib::Response& response) {
        std::optional<fnd::Value> body = fnd::parseJSON(request.body);
        const std::string device = body ? fnd::displayText(fnd::at(*body, "device")) : "";
        if (device.empty())
            return refuse(response, "no device");
        if (tooLong(device))
            return refuse(response, "name too long");
        const auto after = static_cast<int64_t>(fnd::doubleValue(fnd::at(*body, "after")));
        fnd::Value messages;
        if (longPoll::holdWhile(exchange->arrivals(), kPollHoldSeconds, [&] {
                messages = exchange->poll(device, after);
                return messages.empty();
            }))
            return;
        fnd::Value reply {{"ok", true}, {"messages", messages}};
        if (!exchange->knows(device))
            reply["unknownDevice"] = true;
        answer(response, reply);
    });
    server.Post("/push/test/send.json", [exchange](const httplib::Request& request, httplib::Response& response) {
        std::optional<fnd::Value> body = fnd::parseJSON(request.body);
        const std::string alias = body ? fnd::displayText(fnd::at(*body, "alias")) : "";
        if (alias.empty())
            return refuse(response, "no alias");
        if (tooLong(alias))
            return refuse(response, "name too long");
        const fnd::Value message{{"title", fnd::at(*body, "title")}, {"content", fnd::at(*body, "content")}};
        answer(response, {{"ok", true}, {"devices", exchange->send(alias, message)}});
    });
    return [exchange](const std::string& alias, const fnd::Value& message) { exchange->sendToBound(alias, message); };
}
