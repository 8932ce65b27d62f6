#include "Services/PushChannel.h"

#include <optional>
#include <utility>

#include "Foundation/Log.h"
#include "Net/HttpClient.h"
#include "Net/SequencedPoll.h"
#include "Net/ServiceAddresses.h"

namespace svc {

namespace {

constexpr const char* kJsonType = "application/json; charset=utf-8";
constexpr double kConnectSeconds = 15;
constexpr double kBindSeconds = 30;

std::string dumped(const fnd::Value& value)
{
    return value.dump(-1, ' ', false, fnd::Value::error_handler_t::replace);
}

} // namespace

// The bindings, which outlive no channel: their answers hold it weakly.
struct HttpPushChannel::State : std::enable_shared_from_this<State> {
    std::string base;
    net::HttpClient http;
    // Each binding replaces the last on the service, so two in flight could
    // land in either order and leave the older one standing: one at a time,
    // and only the newest of those asked for meanwhile.
    bool binding = false;
    std::optional<std::string> nextBinding;

    void bind(std::string body)
    {
        if (binding) {
            nextBinding = std::move(body);
            return;
        }
        binding = true;
        std::weak_ptr<State> weak = weak_from_this();
        http.postBody(
            base + "/push/bind.json", kJsonType, body, {kConnectSeconds, kBindSeconds},
            [weak](const net::HttpResult& result) {
                if (!result.succeeded())
                    fnd::log("push: binding the alias failed: " + result.error);
                auto self = weak.lock();
                if (!self)
                    return;
                self->binding = false;
                if (std::optional<std::string> next = std::exchange(self->nextBinding, std::nullopt))
                    self->bind(std::move(*next));
            },
            kMaximumReplyBytes);
    }
};

HttpPushChannel::HttpPushChannel(std::string base) : m_state(std::make_shared<State>())
{
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    m_state->base = std::move(base);
}

HttpPushChannel::~HttpPushChannel() = default;

std::shared_ptr<HttpPushChannel> HttpPushChannel::fromEnvironment()
{
    std::optional<std::string> base = net::pushBaseAddress();
    return base ? std::make_shared<HttpPushChannel>(*base) : nullptr;
}

void HttpPushChannel::start(const std::string& device, Delivery deliver)
{
    // Off the main thread: a poll's reply may be large.
    auto read = [](const net::HttpResult& exchange, double) -> std::optional<fnd::Value> {
        if (!exchange.succeeded()) {
            fnd::log("push: the push service did not answer (" + exchange.error + "); trying again");
            return std::nullopt;
        }
        std::optional<fnd::Value> reply = fnd::parseJSON(exchange.body);
        if (!reply || !fnd::boolValue(fnd::at(*reply, "ok"))) {
            fnd::log("push: the push service's reply is not readable; trying again");
            return std::nullopt;
        }
        return reply;
    };
    auto deliverEach = [deliver = std::move(deliver)](const fnd::Value& messages) {
        for (const fnd::Value& message : messages)
            if (deliver)
                deliver(message);
    };
    m_poll = std::make_unique<net::SequencedPoll>(m_state->base + "/push/poll.json", fnd::Value{{"device", device}},
                                                  std::move(read), std::move(deliverEach), kMaximumReplyBytes);
    m_poll->start();
}

void HttpPushChannel::bind(const std::string& device, const std::string& alias, const std::set<std::string>& tags)
{
    fnd::Value body{{"device", device}, {"alias", alias}, {"tags", fnd::Value::array()}};
    for (const std::string& tag : tags)
        body["tags"].push_back(tag);
    m_state->bind(dumped(body));
}

} // namespace svc
