#include "PushService.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>
#include <httplib.h>

#include "Foundation/Value.h"

namespace {

constexpr const char* kJson = "application/json; charset=utf-8";
constexpr double kPollHoldSeconds = 10;

// Devices, their aliases and the messages waiting for them, behind one lock.
class PushExchange {
public:
    void bind(const std::string& device, const std::string& alias)
    {
        std::lock_guard lock(m_mutex);
        m_aliasOf[device] = alias;
        // What was sent to the alias before any device answered to it.
        for (fnd::Value& message : m_waitingForAlias[alias])
            queueLocked(device, std::move(message));
        m_waitingForAlias.erase(alias);
    }

    size_t send(const std::string& alias, const fnd::Value& message)
    {
        std::lock_guard lock(m_mutex);
        size_t devices = queueForAliasLocked(alias, message);
        if (devices == 0)
            m_waitingForAlias[alias].push_back(message);
        return devices;
    }

    void sendToBound(const std::string& alias, const fnd::Value& message)
    {
        std::lock_guard lock(m_mutex);
        queueForAliasLocked(alias, message);
    }

    fnd::Value poll(const std::string& device, int64_t after)
    {
        std::unique_lock lock(m_mutex);
        std::deque<Queued>& queue = m_queues[device];
        while (!queue.empty() && queue.front().seq <= after)
            queue.pop_front();
        m_arrived.wait_for(lock, std::chrono::duration<double>(kPollHoldSeconds),
                           [&] { return !m_queues[device].empty(); });
        fnd::Value entries = fnd::Value::array();
        for (const Queued& queued : m_queues[device])
            entries.push_back(fnd::Value{{"seq", queued.seq}, {"message", queued.message}});
        return entries;
    }

private:
    struct Queued {
        int64_t seq;
        fnd::Value message;
    };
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
    void queueLocked(const std::string& device, fnd::Value message)
    {
        m_queues[device].push_back({++m_lastSeq, std::move(message)});
        m_arrived.notify_all();
    }

    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::map<std::string, std::string> m_aliasOf;
    std::map<std::string, std::vector<fnd::Value>> m_waitingForAlias;
    std::map<std::string, std::deque<Queued>> m_queues;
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
        answer(response, {{"ok", true}, {"messages", exchange->poll(device, after)}});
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
