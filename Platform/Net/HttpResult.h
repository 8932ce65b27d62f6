#pragma once
#include <cstdint>
#include <string>
#include <utility>

// How an HTTP exchange ended. Success means a reply with a status from 200 to
// 299; any other status, a refused connection or a time-out is a failure with
// a message fit for the log.
namespace net {

struct HttpResult {
    long status = 0;   // 0 when no reply arrived
    std::string body;  // the reply's raw bytes (empty for a download)
    std::string error; // empty on success
    // A failure after the request went out (whole or in part): the server may
    // have acted on it. Known for requests sent at most once; false otherwise.
    bool requestSent = false;
    bool bodyTooLarge = false; // refused for a body past its cap (see tooLarge)

    bool succeeded() const { return error.empty(); }

    // A reply that arrived: success for 200-299, otherwise a failure naming the status.
    static HttpResult fromStatus(long status, std::string body)
    {
        HttpResult result{status, std::move(body), {}};
        if (status < 200 || status > 299)
            result.error = "HTTP status " + std::to_string(status);
        return result;
    }
    // No usable reply; `error` must not be empty.
    static HttpResult failure(std::string error) { return {0, {}, std::move(error)}; }
    // No reply, after the request went out; `error` must not be empty.
    static HttpResult lostAfterSending(std::string error) { return {0, {}, std::move(error), true}; }
    // A reply with `status` whose body would pass `maximumBytes`: refused,
    // its body not read (or no further than the cap).
    static HttpResult tooLarge(long status, uint64_t maximumBytes)
    {
        HttpResult refused{status, {}, "the reply's body is larger than " + std::to_string(maximumBytes) + " bytes; not read"};
        refused.bodyTooLarge = true;
        return refused;
    }
};

} // namespace net
