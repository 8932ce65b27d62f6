#include "Services/PushChannel.h"

#include <algorithm>
#include <cstdlib>

#include "Foundation/Log.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Timer.h"
#include "Net/HttpClient.h"
#include "Net/ServiceAddresses.h"

namespace svc {

namespace {

constexpr const char* kJsonType = "application/json; charset=utf-8";
constexpr double kRetrySeconds = 2;
// Longer than the service holds a poll open.
constexpr double kPollSeconds = 40;
constexpr double kConnectSeconds = 15;

std::string dumped(const fnd::Value& value)
{
    return value.dump(-1, ' ', false, fnd::Value::error_handler_t::replace);
}

} // namespace

struct HttpPushChannel::State : std::enable_shared_from_this<State> {
    std::string base;
    std::string device;
    Delivery deliver;
    net::HttpClient http;
    int64_t cursor = 0;
    std::shared_ptr<fnd::Timer> retry;

    void poll()
    {
        std::weak_ptr<State> weak = weak_from_this();
        http.postBody(base + "/push/poll.json", kJsonType, dumped({{"device", device}, {"after", cursor}}),
                      {kConnectSeconds, kPollSeconds}, [weak](const net::HttpResult& result) {
                          if (auto self = weak.lock())
                              self->answered(result);
                      });
    }

    void answered(const net::HttpResult& result)
    {
        std::optional<fnd::Value> reply = result.succeeded() ? fnd::parseJSON(result.body) : std::nullopt;
        if (!reply || !fnd::boolValue(fnd::at(*reply, "ok"))) {
            fnd::log("push: the push service did not answer; trying again");
            std::weak_ptr<State> weak = weak_from_this();
            retry = fnd::Timer::schedule(kRetrySeconds, false, [weak](fnd::Timer&) {
                if (auto self = weak.lock())
                    self->poll();
            }, fnd::RunLoop::Mode::Common);
            return;
        }
        std::shared_ptr<State> keep = shared_from_this();
        const fnd::Value& entries = fnd::at(*reply, "messages");
        if (entries.is_array()) {
            for (const fnd::Value& entry : entries) {
                cursor = std::max<int64_t>(cursor, static_cast<int64_t>(fnd::doubleValue(fnd::at(entry, "seq"))));
                if (deliver)
                    deliver(fnd::at(entry, "message"));
            }
        }
        if (deliver)
            poll();
    }
};

HttpPushChannel::HttpPushChannel(std::string base) : m_state(std::make_shared<State>())
{
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    m_state->base = std::move(base);
}

HttpPushChannel::~HttpPushChannel()
{
    m_state->deliver = nullptr;
    if (m_state->retry)
        m_state->retry->invalidate();
}

std::shared_ptr<HttpPushChannel> HttpPushChannel::fromEnvironment()
{
    std::optional<std::string> base = net::pushBaseAddress();
    return base ? std::make_shared<HttpPushChannel>(*base) : nullptr;
}

void HttpPushChannel::start(const std::string& device, Delivery deliver)
{
    m_state->device = device;
    m_state->deliver = std::move(deliver);
    m_state->poll();
}

void HttpPushChannel::bind(const std::string& device, const std::string& alias, const std::set<std::string>& tags)
{
    fnd::Value body{{"device", device}, {"alias", alias}, {"tags", fnd::Value::array()}};
    for (const std::string& tag : tags)
        body["tags"].push_back(tag);
    m_state->http.postBody(m_state->base + "/push/bind.json", kJsonType, dumped(body), {kConnectSeconds, 30},
                           [](const net::HttpResult& result) {
                               if (!result.succeeded())
                                   fnd::log("push: binding the alias failed: " + result.error);
                           });
}

} // namespace svc
