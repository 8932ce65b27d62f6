#pragma once
#include <string>

#include "Foundation/Value.h"

namespace httplib {
class Server;
}

// The messaging service, as the application's messaging client speaks to it:
// JSON posted to /chat/<action>.json, answered by {"ok":true, ...} or
// {"ok":false,"error":"..."}.
//
//   login       {username, password}            -> {token}
//   logout      {username, token}
//   send        {username, token, message}      -> {timestamp}  (the service's time; a
//               message id the user sent before is answered with its first
//               timestamp and not stored again, so a resend after a lost reply is safe)
//   poll        {username, token, after}        -> {messages: [{seq, message}]}, held
//               open up to kPollHoldSeconds while nothing waits (holding no thread)
//   upload.json?username=..&token=.. (raw picture bytes) -> {url}, served at /chat/files/<id>
//   leaveChatRoom {username, token, roomId}     (there are no chat rooms here)
//
// For tests and demo steps (loopback only, like the whole server):
//   test/send    {from, to, body, ext}          -> {id}   any body, as anyone, to an account
//   test/sent    {username, waitFor}            -> {messages} what was sent to username
//                (the newest kept), held until there are `waitFor` of them (or a
//                poll's hold passed)
//
// Messages go only to accounts ("no such user" otherwise), and only the newest
// are kept for each (ChatExchange.h). The accounts are the demo users'
// "huanxinId" and "huanxinPass", taken when the server starts (an investor who
// registers during a run stays under review and never signs in). The
// customer-service account ("service_id" of `serviceAccount`) is played by the
// stand-in itself (ServicePartner.h).
inline constexpr double kPollHoldSeconds = 10;

void installChatRoutes(httplib::Server& server, const fnd::Value& users, const fnd::Value& serviceAccount,
                       const std::string& base);
