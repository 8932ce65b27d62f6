#pragma once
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
//
// The stand-in answers all three on one address, hence the fall-backs. The
// push client reaches no service of its own, so it has no address.
std::string apiBaseAddress();
std::string chatBaseAddress();
std::string mapBaseAddress();

} // namespace net
