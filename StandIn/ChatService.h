#pragma once

#include "Foundation/Value.h"

namespace httplib {
class Server;
}

// The messaging service's log-in and log-out, which the application's messaging
// client posts as JSON to /chat/login.json and /chat/logout.json, answered by
// {"ok":true} or {"ok":false,"error":"..."}.
//
// The accounts are the demo users' "huanxinId" and "huanxinPass", taken when the
// server starts: an investor who registers during a run stays under review and
// never signs in, so never needs one.
void installChatRoutes(httplib::Server& server, const fnd::Value& users);
