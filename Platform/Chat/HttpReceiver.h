#pragma once
#include <memory>
#include <string>
#include "Chat/Transport.h"
#include "Foundation/Value.h"

namespace fnd {
class Timer;
}
namespace net {
class HttpClient;
}

namespace chat {

// The receiving channel over HTTP: a long poll. It posts
// {"username", "token", "after": last seq} to <base>/chat/poll.json; the
// service answers as soon as it holds messages after that sequence number
// (or after a wait of its own with none) with
// {"ok":true,"messages":[{"seq":N,"message":{...}}, ...]}, and forgets the
// messages up to `after`, so a batch that never reached the store is sent
// again. Each answer is delivered and the next poll goes out at once; after a
// failure the next one waits kRetrySeconds, so a service that is down is not
// hammered. Main thread; destroying it ends the poll without a delivery.
class HttpReceiver {
public:
    static constexpr double kRetrySeconds = 2;
    // Longer than the service holds a poll open.
    static constexpr double kPollTimeoutSeconds = 40;

    HttpReceiver(std::string base, fnd::Value session, Transport::Delivery deliver);
    ~HttpReceiver();
    HttpReceiver(const HttpReceiver&) = delete;
    HttpReceiver& operator=(const HttpReceiver&) = delete;

    void start();

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace chat
