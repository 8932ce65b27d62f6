#include "support/BlockingGet.h"

#include <algorithm>
#include <memory>
#include <optional>
#include "Foundation/RunLoop.h"
#include "Net/HttpClient.h"

namespace {

// How long the loop keeps turning past curl's own deadline, in case that
// deadline's report comes late.
constexpr double kGraceSeconds = 1.0;
constexpr double kConnectSeconds = 15;

} // namespace

net::HttpResult getBlocking(const std::string& url, double timeoutSeconds)
{
    // A client of its own, whose time-outs are the call's; destroying it
    // abandons a transfer still running without calling it back.
    net::HttpClient client({std::min(kConnectSeconds, timeoutSeconds), timeoutSeconds});
    // Shared with the completion, which is queued and may run after we return.
    auto outcome = std::make_shared<std::optional<net::HttpResult>>();
    client.get(url, [outcome](net::HttpResult result) { *outcome = std::move(result); }, net::kUnboundedBody);
    if (fnd::RunLoop::main().runUntil([&outcome] { return outcome->has_value(); }, timeoutSeconds + kGraceSeconds))
        return std::move(**outcome);
    return net::HttpResult::noReply("no reply from " + url + " within " + std::to_string(timeoutSeconds) + " s");
}
