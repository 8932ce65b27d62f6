#include "Services/PushChannel.h"

#include <optional>
#include <utility>

#include "Foundation/Log.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Timer.h"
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
    // The newest binding asked for, which the service should hold.
    std::optional<std::string> newest;
    // Whether the service may not hold it: not sent yet, not received, or
    // lost since (the service restarted, say).
    bool owed = false;
    // Each binding replaces the last on the service, so two in flight could
    // land in either order and leave the older one standing: one at a time,
    // and only the newest of those asked for meanwhile.
    bool binding = false;
    // Set while a binding that did not reach the service waits to go again.
    std::shared_ptr<fnd::Timer> retry;

    ~State()
    {
        if (retry)
            retry->invalidate();
    }

    void bind(std::string body)
    {
        newest = std::move(body);
        owed = true;
        if (retry)
            retry->invalidate();
        retry.reset();
        sendOwed();
    }

    // The service may have lost the device (it restarted, or says it does
    // not know it): the newest binding goes again.
    void forgotten()
    {
        if (!newest)
            return;
        owed = true;
        sendOwed();
    }

    void sendOwed()
    {
        if (binding || retry || !owed || !newest)
            return;
        binding = true;
        owed = false;
        std::weak_ptr<State> weak = weak_from_this();
        http.postBody(
            base + "/push/bind.json", kJsonType, *newest, {kConnectSeconds, kBindSeconds},
            [weak](const net::HttpResult& result) {
                auto self = weak.lock();
                if (!self)
                    return;
                self->binding = false;
                if (!result.succeeded()) {
                    // It goes again after a pause, so a service that is down is not hammered.
                    fnd::log("push: binding the alias failed: " + result.error + "; trying again");
                    self->owed = true;
                    self->retry = fnd::RunLoop::main().after(net::SequencedPoll::kRetrySeconds, [weak] {
                        if (auto self = weak.lock()) {
                            self->retry.reset();
                            self->sendOwed();
                        }
                    });
                    return;
                }
                self->sendOwed();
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
    // Off the main thread: a poll's reply may be large. A poll that failed
    // may have lost its connection to a service that restarted since, and
    // one the service answers "unknownDevice" comes from a service that
    // forgot the device: either way the binding goes again.
    auto read = [weak = std::weak_ptr<State>(m_state)](const net::HttpResult& exchange,
                                                       double) -> std::optional<fnd::Value> {
        auto forgotten = [weak] {
            fnd::RunLoop::main().postFromAnyThread([weak] {
                if (auto state = weak.lock())
                    state->forgotten();
            });
        };
        if (!exchange.succeeded()) {
            fnd::log("push: the push service did not answer (" + exchange.error + "); trying again");
            forgotten();
            return std::nullopt;
        }
        std::optional<fnd::Value> reply = fnd::parseJSON(exchange.body);
        if (!reply || !fnd::boolValue(fnd::at(*reply, "ok"))) {
            fnd::log("push: the push service's reply is not readable; trying again");
            return std::nullopt;
        }
        if (fnd::boolValue(fnd::at(*reply, "unknownDevice"))) {
            fnd::log("push: the push service does not know this device; binding it again");
            forgotten();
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
