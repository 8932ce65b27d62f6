#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include "Chat/Client.h"
#include "Chat/UnwrittenMessages.h"

namespace chat {

class Store;

// What one log-in opened: the account, the service's token for it, the
// account's folder (its database and the pictures it sends), the store and
// the messages on their way to it.
struct Client::Session {
    std::string username;
    std::string token;
    std::string folder;
    std::shared_ptr<Store> store;
    UnwrittenMessages unwritten;
};

// The application clock's time, in milliseconds since 1970.
int64_t nowMilliseconds();

// The account's folder under Paths::chat(). The user name is the service's,
// so it never becomes a path as it is: every byte but letters, digits, "-"
// and "_" is written as "%XX" (no "/", no "..").
std::string accountFolder(const std::string& username);

} // namespace chat
