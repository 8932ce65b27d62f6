#include "Chat/Client.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Chat/ClientSession.h"
#include "Chat/Transport.h"
#include "Foundation/Clock.h"
#include "Foundation/Log.h"

// Logging in again: after the service refused a session it no longer knows,
// the client logs in with the session's account and repeats what was
// refused, so a restart of the service ends neither the sign-in nor the chat;
// after a log-in the service did not answer, it tries again until one works.
//
// The pause between log-ins, by what the last one came to:
//
//   log-in failed                         next after 2, 4, 8 ... 60 s (doubling)
//   log-in taken, its session refused
//     before the service took a request   the same: counted as a failure
//   log-in taken, then a request of its
//     session taken (a delivery, a send)  none: the count starts again
//
// A refusal during the pause is not renewed; the log-in goes by itself when
// the pause is over.
namespace chat {

namespace {

// The pause after the first failed log-in; it doubles with each further one, up to the longest.
constexpr double kFirstRenewalPause = 2;
constexpr double kLongestRenewalPause = 60;
// A session refused this soon after its log-in, with no request of it taken
// meanwhile, was refused at once. One refused later was in use (a long poll
// held open is taken without a word), and its service has restarted since.
constexpr double kRefusedAtOnceSeconds = 10;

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
    // A log-in call on its way settles the session waiting for one.
    if (m_waiting && session->token.empty()) {
        then(false);
        return;
    }
    const double now = fnd::Clock::current().now();
    if (std::exchange(renewal.unconfirmed, false) && now - renewal.loggedInAt < kRefusedAtOnceSeconds)
        pauseRenewal(session, "the service refused the new session at once");
    if (now < renewal.notBefore) {
        then(false);
        return;
    }
    if (renewal.retry)
        renewal.retry->invalidate();
    renewal.loggingIn = true;
    renewal.waiting.push_back(std::move(then));
    fnd::log(session->token.empty() ? "chat: logging in again"
                                    : "chat: the messaging service no longer knows the session; logging in again");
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
    const std::string token = result.ok() ? fnd::displayText(fnd::at(reply, "token")) : "";
    const bool renewed = current && !token.empty();
    if (renewed) {
        session->token = token;
        renewal.unconfirmed = true;
        renewal.loggedInAt = fnd::Clock::current().now();
        m_loggedIn = true;
        fnd::log("chat: logged in again");
        sessionBegan(session);
    } else if (current) {
        pauseRenewal(session, result.ok() ? "the log-in gave no session" : result.error().description);
    }
    for (auto& then : std::exchange(renewal.waiting, {}))
        then(renewed);
}

void Client::pauseRenewal(const std::shared_ptr<Session>& session, const std::string& why)
{
    SessionRenewal& renewal = session->renewal;
    ++renewal.failures;
    const double pause = renewalPause(renewal.failures);
    renewal.notBefore = fnd::Clock::current().now() + pause;
    fnd::logf("chat: logging in again failed (%s); the next try waits %g s", why.c_str(), pause);
    if (renewal.retry)
        renewal.retry->invalidate();
    retryAfterPause(session);
}

void Client::retryAfterPause(const std::shared_ptr<Session>& session)
{
    SessionRenewal& renewal = session->renewal;
    if (renewal.retry && renewal.retry->isValid())
        return;
    renewal.retry = fnd::Timer::schedule(
        std::max(0.0, renewal.notBefore - fnd::Clock::current().now()), false,
        [this, alive = std::weak_ptr<const int>(m_lifetime), weak = std::weak_ptr<Session>(session)](fnd::Timer&) {
            std::shared_ptr<Session> session = weak.lock();
            if (alive.lock() && session && session == m_session)
                renewSession(session, session->token, [](bool) {});
        },
        fnd::RunLoop::Mode::Common);
}

void Client::sessionAccepted(const std::shared_ptr<Session>& session, const std::string& token)
{
    SessionRenewal& renewal = session->renewal;
    if (session->token != token || (!renewal.unconfirmed && renewal.failures == 0))
        return;
    renewal.unconfirmed = false;
    renewal.failures = 0;
    renewal.notBefore = 0;
    if (renewal.retry)
        renewal.retry->invalidate();
}

} // namespace chat
