#pragma once

namespace httplib {
class Server;
}

// The push service as the application's push client speaks to it, JSON posted
// to /push/<action>.json and answered by {"ok":true, ...}:
//
//   bind        {device, alias, tags}   the device answers to the alias (and tags)
//   poll        {device, after}         -> {messages: [{seq, message}]}, held open
//               while nothing waits (holding no thread); messages up to `after`
//               are forgotten
//   test/send   {alias, title, content} -> {devices}: a custom message for every
//               device bound to the alias; kept for the alias until a device binds it
//
// Each device, and each alias no device binds yet, keeps only its newest messages.
// Loopback only, like the whole server; state lives as long as the server.
void installPushRoutes(httplib::Server& server);
