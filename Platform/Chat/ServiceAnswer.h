#pragma once
#include <string>
#include "Chat/Result.h"
#include "Foundation/Value.h"
#include "Net/HttpResult.h"

namespace chat {

// What one HTTP exchange with the messaging service came to: ok with the
// reply object ({"ok":true, ...}), or a failure named by how it failed
// (unreachable, timed out after `seconds` of a `timeout`, a status other than
// 2xx, a reply that is not the service's form, or the service's refusal).
struct ServiceAnswer {
    Result result = Result::success();
    fnd::Value reply;
};

ServiceAnswer readServiceAnswer(const std::string& url, const net::HttpResult& exchange, double seconds,
                                double timeout);

} // namespace chat
