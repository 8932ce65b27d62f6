#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include "Foundation/Value.h"
#include "Net/HttpResult.h"

namespace net {

// A long poll of a service that numbers what it holds for a listener: it posts
// `body` with "after" (the highest "seq" seen so far) to `url`; the service
// answers once it holds something after that (or after a wait of its own)
// with {"messages":[{"seq":N,"message":{...}}, ...]} and forgets what is not
// after "after". `read` turns an exchange into its reply, or nullopt for a
// failure; it runs on a background queue (readInBackground: it must touch
// only what it is given), so a reply of megabytes is parsed off the main
// thread, and the reply's entries are taken apart there too. Bytes of a reply
// that are not UTF-8 are replaced with U+FFFD (fnd::repairUtf8) before `read`
// sees it, so one message's broken text does not make the whole reply
// unreadable. The messages of a reply, when there are any, go to `deliver` on
// the main thread as one array (theirs to keep), and the next poll goes out
// at once. A reply longer than `maximumReplyBytes` (0: no cap) is a failure,
// read no further. After a failure the next poll waits kRetrySeconds, so a
// service that is down is not hammered. Main thread; destroying it ends the
// poll without a delivery.
class SequencedPoll {
public:
    static constexpr double kRetrySeconds = 2;
    // Longer than a service holds a poll open.
    static constexpr double kPollTimeoutSeconds = 40;

    using Reader = std::function<std::optional<fnd::Value>(const HttpResult& exchange, double seconds)>;
    using Delivery = std::function<void(fnd::Value messages)>;

    SequencedPoll(std::string url, fnd::Value body, Reader read, Delivery deliver, uint64_t maximumReplyBytes = 0);
    ~SequencedPoll();
    SequencedPoll(const SequencedPoll&) = delete;
    SequencedPoll& operator=(const SequencedPoll&) = delete;

    void start();

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace net
