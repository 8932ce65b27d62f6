#include "Chat/ServiceAnswer.h"

#include "Foundation/Log.h"

namespace chat {

namespace {

// A failure that used up this share of the time-out ran into it (curl's timer
// and the caller's clock round differently).
constexpr double kTimedOutShare = 0.9;

ServiceAnswer readReply(const std::string& body)
{
    std::optional<fnd::Value> reply = fnd::parseJSON(body);
    if (!reply || !fnd::isObject(*reply) || !fnd::at(*reply, "ok").is_boolean())
        return {Error{Error::Code::BadReply, "the messaging service's reply is not readable"}, {}};
    if (fnd::boolValue(fnd::at(*reply, "ok")))
        return {Result::success(), std::move(*reply)};
    std::string reason = fnd::displayText(fnd::at(*reply, "error"));
    if (reason == kSessionRefusedReason)
        return {Error{Error::Code::SessionRefused, reason}, {}};
    return {Error{Error::Code::Rejected, reason.empty() ? "refused by the messaging service" : reason}, {}};
}

} // namespace

ServiceAnswer readServiceAnswer(const std::string& url, const net::HttpResult& exchange, double seconds,
                                double timeout)
{
    // Refused by the transport at the cap, or (from a transport without one) longer than it.
    if (exchange.failure == net::HttpFailure::TooLarge || exchange.body.size() > kMaximumReplyBytes) {
        fnd::logf("chat: POST %s answered more than the %zu bytes a reply may have; dropped unparsed", url.c_str(),
                  kMaximumReplyBytes);
        return {Error{Error::Code::BadReply, "the messaging service's reply is too large"}, {}};
    }
    if (exchange.status == 0) {
        fnd::logf("chat: POST %s failed: %s", url.c_str(), exchange.error.c_str());
        if (seconds >= timeout * kTimedOutShare)
            return {Error{Error::Code::TimedOut, "the messaging service did not answer in time"}, {}};
        return {Error{Error::Code::Unreachable, "the messaging service cannot be reached"}, {}};
    }
    if (!exchange.succeeded()) {
        fnd::logf("chat: POST %s answered HTTP %ld", url.c_str(), exchange.status);
        return {Error{Error::Code::BadReply, "the messaging service answered HTTP " + std::to_string(exchange.status)},
                {}};
    }
    return readReply(exchange.body);
}

} // namespace chat
