/*
 * Long-polls the service for new messages. Each post carries the session plus the highest sequence
 * number seen so far. A good answer raises that cursor, hands the batch to the delivery and polls
 * again at once. A failed answer schedules a single retry poll on a timer instead. Callbacks hold
 * State only weakly, so a reply or timer that fires after the receiver is destroyed finds nothing
 * and stops.
 */
#include "Chat/HttpReceiver.h"

#include <algorithm>
#include <chrono>

#include "Chat/ServiceAnswer.h"
#include "Foundation/Log.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Timer.h"
#include "Net/HttpClient.h"

namespace chat {

namespace {

constexpr const char* kJsonType = "application/json; charset=utf-8";
constexpr double kConnectSeconds = 15;

using SteadyClock = std::chrono::steady_clock;

} // namespace

struct HttpReceiver::State : std::enable_shared_from_this<State> {
    std::string url;
    fnd::Value session;
    Transport::Delivery deliver;
    net::HttpClient http;
    // The highest "seq" delivered so far; at 0 the first poll asks for everything after sequence
    // 0.
    int64_t cursor = 0;
    std::shared_ptr<fnd::Timer> retry;

    void poll()
    {
        fnd::Value body = session;
        body["after"] = cursor;
        const SteadyClock::time_point start = SteadyClock::now();
        std::weak_ptr<State> weak = weak_from_this();
        // The connection must open within 15 seconds; the whole poll may run kPollTimeoutSeconds.
        http.postBody(url, kJsonType, body.dump(-1, ' ', false, fnd::Value::error_handler_t::replace),
                      {kConnectSeconds, kPollTimeoutSeconds}, [weak, start](const net::HttpResult& exchange) {
                          auto self = weak.lock();
                          if (!self)
                              return;
                          // The elapsed time lets readServiceAnswer tell a time-out from an
                          // unreachable service.
                          const double seconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
                          self->answered(readServiceAnswer(self->url, exchange, seconds, kPollTimeoutSeconds));
                      });
    }

    void answered(const ServiceAnswer& answer)
    {
        if (!answer.result.ok()) {
            std::weak_ptr<State> weak = weak_from_this();
            // The timer is kept in `retry` so the destructor can invalidate it.
            retry = fnd::Timer::schedule(kRetrySeconds, false, [weak](fnd::Timer&) {
                if (auto self = weak.lock())
                    self->poll();
            }, fnd::RunLoop::Mode::Common);
            return;
        }
        fnd::Value messages = fnd::Value::array();
        const fnd::Value& entries = fnd::at(answer.reply, "messages");
        if (entries.is_array()) {
            for (const fnd::Value& entry : entries) {
                // The cursor only rises: with cursor 7 and entries of seq 9 and then 5, it ends at
                // 9.
                cursor = std::max<int64_t>(cursor, static_cast<int64_t>(fnd::doubleValue(fnd::at(entry, "seq"))));
                messages.push_back(fnd::at(entry, "message"));
            }
        }
        // The delivery may stop this receiver; it must not be used after.
        std::shared_ptr<State> keep = shared_from_this();
        // An empty answer is not delivered, but the next poll still goes out.
        if (!messages.empty() && deliver)
            deliver(messages);
        // Checked again because the delivery may have destroyed the receiver, whose destructor
        // clears `deliver`; then no further poll is made.
        if (deliver)
            poll();
    }
};

HttpReceiver::HttpReceiver(std::string base, fnd::Value session, Transport::Delivery deliver)
    : m_state(std::make_shared<State>())
{
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    m_state->url = base + "/chat/poll.json";
    m_state->session = std::move(session);
    m_state->deliver = std::move(deliver);
}

HttpReceiver::~HttpReceiver()
{
    // Clearing the delivery ends a chain that is inside answered() at this moment.
    m_state->deliver = nullptr;
    if (m_state->retry)
        m_state->retry->invalidate();
}

void HttpReceiver::start() { m_state->poll(); }

} // namespace chat
