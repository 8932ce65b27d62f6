#pragma once
#include <optional>
#include <string>

namespace net {

// Where the outside services are: each a built-in default that an environment
// variable overrides, so the demo and the tests point the application at the
// stand-in. Read at every call; an empty variable counts as unset. The
// addresses come without a trailing slash.
//
//   service              variable             when unset
//   API server           LANJING_API_BASE     http://127.0.0.1:8080 (the stand-in's usual address)
//   messaging service    LANJING_CHAT_BASE    the API server's address
//   map web services     LANJING_MAP_BASE     the API server's address
//   push channel         LANJING_PUSH_BASE    LANJING_API_BASE, else none
//
// The stand-in answers them all on one address, hence the fall-backs. On a
// phone pushes come through the system, so without a stand-in named in the
// environment there is no push channel at all.
std::string apiBaseAddress();
std::string chatBaseAddress();
std::string mapBaseAddress();
std::optional<std::string> pushBaseAddress();

} // namespace net
