#include "Chat/HttpTransport.h"

#include <algorithm>
#include <chrono>

#include "Foundation/Log.h"
#include "Net/HttpClient.h"
#include "Net/ServiceAddresses.h"

namespace chat {

namespace {

constexpr const char* kJsonType = "application/json; charset=utf-8";
// The longest a connection may take to open, however long the request may last.
constexpr double kConnectSeconds = 15;
// A time-out of zero, negative or NaN would mean "none" to curl.
constexpr double kShortestTimeout = 0.001;
// A failure that used up this share of the time-out ran into it (curl's timer
// and the caller's clock round differently).
constexpr double kTimedOutShare = 0.9;

using SteadyClock = std::chrono::steady_clock;

Result readReply(const std::string& body)
{
    std::optional<fnd::Value> reply = fnd::parseJSON(body);
    if (!reply || !fnd::isObject(*reply) || !fnd::at(*reply, "ok").is_boolean())
        return Error{Error::Code::BadReply, "the messaging service's reply is not readable"};
    if (fnd::boolValue(fnd::at(*reply, "ok")))
        return Result::success();
    std::string reason = fnd::displayText(fnd::at(*reply, "error"));
    return Error{Error::Code::Rejected, reason.empty() ? "refused by the messaging service" : reason};
}

// What an exchange that took `seconds` of a `timeout` came to.
Result readExchange(const std::string& url, const net::HttpResult& exchange, double seconds, double timeout)
{
    if (exchange.status == 0) {
        fnd::logf("chat: POST %s failed: %s", url.c_str(), exchange.error.c_str());
        if (seconds >= timeout * kTimedOutShare)
            return Error{Error::Code::TimedOut, "the messaging service did not answer in time"};
        return Error{Error::Code::Unreachable, "the messaging service cannot be reached"};
    }
    if (!exchange.succeeded()) {
        fnd::logf("chat: POST %s answered HTTP %ld", url.c_str(), exchange.status);
        return Error{Error::Code::BadReply, "the messaging service answered HTTP " + std::to_string(exchange.status)};
    }
    return readReply(exchange.body);
}

} // namespace

HttpTransport::HttpTransport(std::string base)
    : m_base(std::move(base))
    , m_http(std::make_unique<net::HttpClient>())
{
}

HttpTransport::~HttpTransport() = default;

std::shared_ptr<HttpTransport> HttpTransport::fromEnvironment()
{
    return std::make_shared<HttpTransport>(net::chatBaseAddress());
}

void HttpTransport::send(const std::string& action, const fnd::Value& body, double timeoutSeconds, Completion done)
{
    std::string url = m_base;
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    url += "/chat/" + action + ".json";
    const double timeout = timeoutSeconds > 0 ? timeoutSeconds : kShortestTimeout;
    const net::HttpClient::Timeouts timeouts{std::min(kConnectSeconds, timeout), timeout};
    const SteadyClock::time_point start = SteadyClock::now();
    m_http->postBody(url, kJsonType, body.dump(-1, ' ', false, fnd::Value::error_handler_t::replace), timeouts,
                     [url, timeout, start, done = std::move(done)](const net::HttpResult& exchange) {
                         const double seconds = std::chrono::duration<double>(SteadyClock::now() - start).count();
                         if (done)
                             done(readExchange(url, exchange, seconds, timeout));
                     });
}

} // namespace chat
