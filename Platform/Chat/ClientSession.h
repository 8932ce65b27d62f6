#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>
#include "Chat/ChatListener.h"
#include "Chat/Client.h"
#include "Chat/SessionStore.h"
#include "Foundation/DispatchQueue.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Timer.h"
#include "Foundation/Value.h"

namespace chat {

// Logging in again after the service refused a session, or after a log-in
// it did not answer: one log-in at a time, what waits for it, and the pause
// after log-ins that failed. A log-in the service took counts as failed too
// when it refuses the session at once, before taking any request of it: a
// service that takes log-ins but forgets their sessions is not asked again
// and again.
struct SessionRenewal {
    bool loggingIn = false;
    // Told whether the session was renewed, once the log-in ended.
    std::vector<std::function<void(bool renewed)>> waiting;
    // Log-ins in a row that failed, and the clock time before which no other is tried.
    int failures = 0;
    double notBefore = 0;
    // The token came from a log-in the client made by itself, at this clock
    // time, and the service has taken no request of it yet.
    bool unconfirmed = false;
    double loggedInAt = 0;
    // Logs in again once the pause is over, when nothing asked before.
    std::shared_ptr<fnd::Timer> retry;
};

// Writing again what the store could not keep: the next try waits for a
// pause that grows while the writes fail.
struct StoreRetry {
    int failures = 0;
    std::shared_ptr<fnd::Timer> timer;
};

// What one log-in opened: the account (its password kept to log in again
// when the service forgets the session), the service's token for it (empty
// while its log-in is tried again), the account's folder (its database and
// the pictures it sends) and the messages on their way to the store and in
// it. Main thread, but for the messages.
struct Client::Session {
    // Opens the account's store; the session has no token until a log-in gives one.
    Session(std::string username, std::string password);

    std::string username;
    std::string password;
    std::string token;
    std::string folder;
    // Shared with the work on the client's queue.
    std::shared_ptr<SessionStore> messages;
    SessionRenewal renewal;
    StoreRetry storeRetry;
    // The session's own messages being sent now.
    std::unordered_set<std::string> sending;
    // Its own messages that failed for want of a log-in, in the order they
    // failed: sent again by their ids once the client is logged in.
    std::vector<std::string> awaitingLogIn;
    // The unfinished sends of an earlier session were looked for.
    bool unfinishedLookedFor = false;
};

// What the service is told of a session with each request: the account and its token.
fnd::Value sessionForm(const std::string& username, const std::string& token);

template <typename Work, typename Then>
void Client::inBackground(Work work, Then then)
{
    queue().async([alive = std::weak_ptr<const int>(m_lifetime), work = std::move(work),
                   then = std::move(then)]() mutable {
        if constexpr (std::is_void_v<decltype(work())>) {
            work();
            fnd::RunLoop::main().postFromAnyThread([alive, then = std::move(then)]() mutable {
                if (alive.lock())
                    then();
            });
        } else {
            auto result = work();
            fnd::RunLoop::main().postFromAnyThread(
                [alive, then = std::move(then), result = std::move(result)]() mutable {
                    if (alive.lock())
                        then(std::move(result));
                });
        }
    });
}

template <typename Event>
void Client::notify(const Event& event)
{
    std::erase_if(m_listeners, [](const std::weak_ptr<ChatListener>& held) { return held.expired(); });
    // A listener may add or remove listeners while it is told.
    const std::vector<std::weak_ptr<ChatListener>> listeners = m_listeners;
    for (const auto& held : listeners)
        if (auto listener = held.lock())
            event(*listener);
}

// The application clock's time, in milliseconds since 1970.
int64_t nowMilliseconds();

// The account's folder under Paths::chat(). The user name is the service's,
// so it never becomes a path as it is: every byte but letters, digits, "-"
// and "_" is written as "%XX" (no "/", no "..").
std::string accountFolder(const std::string& username);

} // namespace chat
