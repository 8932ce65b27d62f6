#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>
#include "Chat/Client.h"
#include "Chat/UnwrittenMessages.h"
#include "Foundation/DispatchQueue.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Value.h"

namespace chat {

class Store;

// Logging in again after the service refused a session: one log-in at a
// time, what waits for it, and the pause after log-ins that failed.
struct SessionRenewal {
    bool loggingIn = false;
    // Told whether the session was renewed, once the log-in ended.
    std::vector<std::function<void(bool renewed)>> waiting;
    // Log-ins that failed in a row, and the clock time before which no other is tried.
    int failures = 0;
    double notBefore = 0;
};

// What one log-in opened: the account (its password kept to log in again
// when the service forgets the session), the service's token for it, the
// account's folder (its database and the pictures it sends), the store and
// the messages on their way to it. Main thread, but for the store and the
// unwritten messages.
struct Client::Session {
    std::string username;
    std::string password;
    std::string token;
    std::string folder;
    std::shared_ptr<Store> store;
    UnwrittenMessages unwritten;
    SessionRenewal renewal;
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

// The application clock's time, in milliseconds since 1970.
int64_t nowMilliseconds();

// The account's folder under Paths::chat(). The user name is the service's,
// so it never becomes a path as it is: every byte but letters, digits, "-"
// and "_" is written as "%XX" (no "/", no "..").
std::string accountFolder(const std::string& username);

} // namespace chat
