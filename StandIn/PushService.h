#pragma once
#include <functional>
#include <string>

#include "Foundation/Value.h"

namespace httplib {
class Server;
}

// The push service as the application's push client speaks to it, JSON posted
// to /push/<action>.json and answered by {"ok":true, ...}:
//
//   bind        {device, alias, tags}   the device answers to the alias (and tags)
//   poll        {device, after}         -> {messages: [{seq, message}]}, held open
//               while nothing waits (holding no thread); messages up to `after`
//               are forgotten; "unknownDevice": true is added while no alias is
//               bound to the device (after a restart, say), so it can bind again
//   test/send   {alias, title, content} -> {devices}: a custom message for every
//               device bound to the alias; kept for the alias until a device binds it
//
// Each device, and each alias no device binds yet, keeps only its newest
// messages; a message is kept once however many devices it waits for, and all
// of them together within one budget, the oldest going first. Device ids and
// aliases longer than 128 bytes are refused; past 10,000 bound devices the one
// bound longest ago is forgotten. Loopback only, like the whole server; state
// lives as long as the server.
// Gives the server's own way to push: a custom message for every device bound
// to the alias at that moment, kept for none that binds later, so a user who
// is not signed in is not told of it at the next sign-in. Safe from any thread.
using PushToSignedIn = std::function<void(const std::string& alias, const fnd::Value& message)>;
[[nodiscard]] PushToSignedIn installPushRoutes(httplib::Server& server);
