/*
 * Carries messaging actions to the service over HTTP. send() turns each body into JSON on a serial
 * queue, in call order, then returns to the main run loop and posts it with whatever remains of
 * its time-out. upload() posts raw bytes with the session in the query string. Both go through
 * post(), whose reply is parsed in the background and passed on only while m_lifetime exists.
 * Receiving is handed to a net::SequencedPoll; its answers go through readServiceAnswer, and a
 * session refusal is posted to the main loop.
 */
#include "Chat/HttpTransport.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include "Chat/ServiceAnswer.h"
#include "Foundation/DispatchQueue.h"
#include "Foundation/PercentEscaping.h"
#include "Foundation/RunLoop.h"
#include "Net/BackgroundReading.h"
#include "Net/HttpClient.h"
#include "Net/SequencedPoll.h"
#include "Net/ServiceAddresses.h"

namespace chat {

namespace {

constexpr const char* kJsonType = "application/json; charset=utf-8";
// The longest a connection may take to open, however long the request may last.
constexpr double kConnectSeconds = 15;
// A time-out of zero, negative or NaN would mean "none" to curl.
constexpr double kShortestTimeout = 0.001;

using SteadyClock = std::chrono::steady_clock;

std::string dumped(const fnd::Value& value)
{
    // With the replace handler, invalid UTF-8 in a string is replaced instead of failing the dump.
    return value.dump(-1, ' ', false, fnd::Value::error_handler_t::replace);
}

} // namespace

HttpTransport::HttpTransport(std::string base)
    : m_base(std::move(base))
    , m_http(std::make_unique<net::HttpClient>())
    , m_requests(fnd::DispatchQueue::createSerial("chat requests"))
{
    while (!m_base.empty() && m_base.back() == '/')
        m_base.pop_back();
}

HttpTransport::~HttpTransport() = default;

std::shared_ptr<HttpTransport> HttpTransport::fromEnvironment()
{
    return std::make_shared<HttpTransport>(net::chatBaseAddress());
}

void HttpTransport::post(const std::string& url, const std::string& contentType, std::string body,
                         double timeoutSeconds, Completion done)
{
    // A remaining time that is zero, negative or NaN becomes 0.001 s. For example, 2.5 s spent
    // waiting of a 2 s budget leaves −0.5, so the request fails almost at once instead of never
    // timing out.
    const double timeout = timeoutSeconds > 0 ? timeoutSeconds : kShortestTimeout;
    // The connect limit is 15 s but never more than the whole time-out: a 5 s request gets 5 s to
    // connect, a 60 s request gets 15 s.
    const net::HttpClient::Timeouts timeouts{std::min(kConnectSeconds, timeout), timeout};
    const SteadyClock::time_point start = SteadyClock::now();
    std::weak_ptr<const int> alive = m_lifetime;
    m_http->postBody(url, contentType, std::move(body), timeouts,
                     [url, timeout, start, alive, done = std::move(done)](net::HttpResult exchange) {
                         // Measured when the reply arrives, so the time spent parsing it does not
                         // count as waiting.
                         const double seconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
                         // Read in arrival order off the main thread, so a large answer holds no frame.
                         net::readInBackground(
                             std::move(exchange),
                             [url, timeout, seconds](const net::HttpResult& exchange) {
                                 return readServiceAnswer(url, exchange, seconds, timeout);
                             },
                             [alive, done](ServiceAnswer& answer) {
                                 // The completion is skipped once the transport is gone, because
                                 // the weak copy of m_lifetime no longer locks.
                                 if (done && alive.lock())
                                     done(answer.result, answer.reply);
                             });
                     },
                     kMaximumReplyBytes);
}

void HttpTransport::send(const std::string& action, fnd::Value body, double timeoutSeconds, Completion done)
{
    // The time-out counts from now, not from when the body has been written out.
    const SteadyClock::time_point start = SteadyClock::now();
    std::weak_ptr<const int> alive = m_lifetime;
    m_requests->async([this, alive, url = m_base + "/chat/" + action + ".json", body = std::move(body), start,
                       timeoutSeconds, done = std::move(done)]() mutable {
        std::string text = dumped(body);
        // Releasing the value here frees it on the queue's thread, not on the main thread.
        body = fnd::Value();
        // post() runs on the main loop, which drives m_http; `this` is used only after `alive`
        // confirms the transport still exists.
        fnd::RunLoop::main().postFromAnyThread([this, alive, url = std::move(url), text = std::move(text), start,
                                                timeoutSeconds, done = std::move(done)]() mutable {
            // With a 10 s time-out and 0.3 s spent on the way, post() gets 9.7 s.
            const double waited = std::chrono::duration<double>(SteadyClock::now() - start).count();
            if (alive.lock())
                post(url, kJsonType, std::move(text), timeoutSeconds - waited, std::move(done));
        });
    });
}

void HttpTransport::upload(std::string bytes, const std::string& contentType, const fnd::Value& session,
                           double timeoutSeconds, Completion done)
{
    // User name and token are percent-escaped as query components, so an "&" or "=" in them cannot
    // split the query.
    const std::string url = m_base + "/chat/upload.json?username=" +
                            fnd::percentEscaped(fnd::displayText(fnd::at(session, "username")), fnd::KeptBytes::Component) +
                            "&token=" + fnd::percentEscaped(fnd::displayText(fnd::at(session, "token")), fnd::KeptBytes::Component);
    post(url, contentType, std::move(bytes), timeoutSeconds, std::move(done));
}

void HttpTransport::startReceiving(const fnd::Value& session, Delivery deliver, Refusal refused)
{
    const std::string url = m_base + "/chat/poll.json";
    // A new token for each start. Refusals from an earlier poll hold a weak pointer to the old
    // token and find it gone.
    m_receiving = std::make_shared<const int>(0);
    // Runs off the main thread (SequencedPoll).
    auto read = [url, receiving = std::weak_ptr<const int>(m_receiving),
                 refused = std::move(refused)](const net::HttpResult& exchange,
                                               double seconds) -> std::optional<fnd::Value> {
        ServiceAnswer answer = readServiceAnswer(url, exchange, seconds, net::SequencedPoll::kPollTimeoutSeconds);
        if (answer.result.ok())
            return answer.reply;
        // Only a refused session is reported. Any other failure just yields nullopt and is left to
        // SequencedPoll.
        if (answer.result.error().code == Error::Code::SessionRefused && refused)
            fnd::RunLoop::main().postFromAnyThread([receiving, refused] {
                if (receiving.lock())
                    refused();
            });
        return std::nullopt;
    };
    m_receiver = std::make_unique<net::SequencedPoll>(url, session, std::move(read), std::move(deliver),
                                                       kMaximumReplyBytes);
    m_receiver->start();
}

void HttpTransport::stopReceiving()
{
    // The token goes first, so a refusal already posted finds it gone; then the poll itself is
    // destroyed.
    m_receiving.reset();
    m_receiver.reset();
}

} // namespace chat
