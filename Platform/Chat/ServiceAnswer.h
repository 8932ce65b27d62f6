#pragma once
#include <cstddef>
#include <string>
#include "Chat/Result.h"
#include "Foundation/Value.h"
#include "Net/HttpResult.h"

namespace chat {

// The most the messaging service sensibly sends in one reply (a poll brings
// a few hundred messages at most). A longer reply is a failure, dropped
// unparsed: nothing of it is kept.
inline constexpr size_t kMaximumReplyBytes = 16 * 1024 * 1024;

// The service's reason when it refuses a request for a session it does not
// know (one from before it restarted, say): read as Error::Code::SessionRefused.
inline constexpr const char* kSessionRefusedReason = "not logged in";

// What one HTTP exchange with the messaging service came to: ok with the
// reply object ({"ok":true, ...}), or a failure named by how it failed
// (unreachable, timed out after `seconds` of a `timeout`, a status other than
// 2xx, a reply over kMaximumReplyBytes or not the service's form, the
// service's refusal of the session, or another refusal). Any thread: a large
// reply is read off the main thread.
struct ServiceAnswer {
    Result result = Result::success();
    fnd::Value reply;
};

ServiceAnswer readServiceAnswer(const std::string& url, const net::HttpResult& exchange, double seconds,
                                double timeout);

} // namespace chat
