#include "Chat/Client.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Chat/ClientSession.h"
#include "Chat/Transport.h"
#include "Foundation/Clock.h"
#include "Foundation/Log.h"

// Renewing a session the service no longer knows: the client logs in again
// with the session's account and repeats what was refused, so a restart of
// the service ends neither the sign-in nor the chat.
namespace chat {

namespace {

// The pause after the first failed log-in; it doubles with each further one, up to the longest.
constexpr double kFirstRenewalPause = 2;
constexpr double kLongestRenewalPause = 60;

double renewalPause(int failures)
{
    return std::min(kLongestRenewalPause, kFirstRenewalPause * std::pow(2.0, std::max(0, failures - 1)));
}

} // namespace

void Client::renewSession(const std::shared_ptr<Session>& session, const std::string& refusedToken,
                          std::function<void(bool renewed)> then)
{
    if (session != m_session) {
        then(false);
        return;
    }
    if (session->token != refusedToken) {
        then(true);
        return;
    }
    SessionRenewal& renewal = session->renewal;
    if (renewal.loggingIn) {
        renewal.waiting.push_back(std::move(then));
        return;
    }
    if (fnd::Clock::current().now() < renewal.notBefore) {
        then(false);
        return;
    }
    renewal.loggingIn = true;
    renewal.waiting.push_back(std::move(then));
    fnd::log("chat: the messaging service no longer knows the session; logging in again");
    transport().send("login",
                     fnd::Value{{"appKey", m_appKey}, {"username", session->username}, {"password", session->password}},
                     m_timeoutSeconds,
                     [this, alive = std::weak_ptr<const int>(m_lifetime), weak = std::weak_ptr<Session>(session)](
                         const Result& result, const fnd::Value& reply) {
                         if (alive.lock())
                             finishRenewal(weak, result, reply);
                     });
}

void Client::finishRenewal(const std::weak_ptr<Session>& weak, const Result& result, const fnd::Value& reply)
{
    std::shared_ptr<Session> session = weak.lock();
    if (!session)
        return;
    SessionRenewal& renewal = session->renewal;
    renewal.loggingIn = false;
    const bool current = session == m_session;
    const bool renewed = current && result.ok();
    if (renewed) {
        session->token = fnd::displayText(fnd::at(reply, "token"));
        renewal.failures = 0;
        renewal.notBefore = 0;
        fnd::log("chat: logged in again");
        startReceiving(session);
    } else if (current) {
        ++renewal.failures;
        const double pause = renewalPause(renewal.failures);
        renewal.notBefore = fnd::Clock::current().now() + pause;
        fnd::logf("chat: logging in again failed (%s); the next try waits at least %g s",
                  result.error().description.c_str(), pause);
    }
    for (auto& then : std::exchange(renewal.waiting, {}))
        then(renewed);
}

} // namespace chat
