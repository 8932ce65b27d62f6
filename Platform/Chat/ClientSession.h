#pragma once
#include <memory>
#include <string>
#include "Chat/Client.h"

namespace chat {

class Store;

// What one log-in opened: the account, the service's token for it, the
// account's folder (its database and the pictures it sends) and the store.
struct Client::Session {
    std::string username;
    std::string token;
    std::string folder;
    std::shared_ptr<Store> store;
};

// The account's folder under Paths::chat(). The user name is the service's,
// so it never becomes a path as it is: every byte but letters, digits, "-"
// and "_" is written as "%XX" (no "/", no "..").
std::string accountFolder(const std::string& username);

} // namespace chat
