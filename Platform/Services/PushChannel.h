#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include "Foundation/Value.h"

// How the push client hears the push service: a channel that, once started
// for this device, hands every custom message the service holds for it to
// `deliver` on the main thread, and tells the service which alias and tags
// the device answers to. The HTTP one polls the stand-in's push service; tests
// install their own.
namespace net {
class SequencedPoll;
}

namespace svc {

class PushChannel {
public:
    using Delivery = std::function<void(const fnd::Value& message)>;

    virtual ~PushChannel() = default;
    virtual void start(const std::string& device, Delivery deliver) = 0;
    virtual void bind(const std::string& device, const std::string& alias, const std::set<std::string>& tags) = 0;
};

// The push service over HTTP: a long poll of <base>/push/poll.json with
// {"device", "after"} answered by {"ok":true,"messages":[{"seq","message"}]}
// (held open while nothing waits; a net::SequencedPoll), and
// <base>/push/bind.json with {"device", "alias", "tags"}, one binding at a
// time. A failed poll, or a binding that did not reach the service, is tried
// again after a pause. The service forgets its bindings when it restarts, so
// the newest binding goes again after a failed poll (the connection may have
// been lost to a restart) and whenever a poll's reply says "unknownDevice".
// Main thread; destroying it ends the poll.
class HttpPushChannel final : public PushChannel {
public:
    // The push service keeps at most 1 MB of messages for a device, and a
    // poll brings no more than that in its envelope: a reply past twice as
    // much is no reply of the service's, and fails unread (the poll is tried
    // again later).
    static constexpr uint64_t kMaximumReplyBytes = 2u << 20;

    explicit HttpPushChannel(std::string base);
    ~HttpPushChannel() override;

    // The channel to LANJING_PUSH_BASE, else LANJING_API_BASE; nullptr when
    // neither is set: the push service is reached only where it is configured.
    static std::shared_ptr<HttpPushChannel> fromEnvironment();

    void start(const std::string& device, Delivery deliver) override;
    void bind(const std::string& device, const std::string& alias, const std::set<std::string>& tags) override;

private:
    struct State;
    std::shared_ptr<State> m_state;
    std::unique_ptr<net::SequencedPoll> m_poll;
};

} // namespace svc
