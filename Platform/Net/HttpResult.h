#pragma once
#include <cstdint>
#include <string>
#include <utility>

// How an HTTP exchange ended. Success means a reply with a status from 200 to
// 299; every other ending is one HttpFailure, with its words for the log.
namespace net {

enum class HttpFailure {
    None,             // a reply with a status from 200 to 299
    Status,           // a reply with another status
    NoReply,          // no usable reply: a refused connection, a broken transfer, a time-out
    LostAfterSending, // no reply after the request went out (whole or in part): the server
                      // may have acted on it. Known for requests sent at most once.
    TooLarge,         // a reply whose body would pass its cap: refused, not read past the cap
    LocalFile,        // a download arrived but could not be written or moved into place
};

struct HttpResult {
    long status = 0;  // 0 when no reply arrived
    std::string body; // the reply's raw bytes (empty for a download and for a failure)
    HttpFailure failure = HttpFailure::None;
    // The failure in words, fit for the log: made from `failure` and what the
    // transport said; empty on success.
    std::string error;

    bool succeeded() const { return failure == HttpFailure::None; }

    // A reply that arrived: success for 200-299, otherwise a failure naming the status.
    static HttpResult fromStatus(long status, std::string body)
    {
        if (status >= 200 && status <= 299)
            return {status, std::move(body), HttpFailure::None, {}};
        return {status, std::move(body), HttpFailure::Status, "HTTP status " + std::to_string(status)};
    }
    // No usable reply; `detail` says why (the transport's words).
    static HttpResult noReply(std::string detail) { return {0, {}, HttpFailure::NoReply, std::move(detail)}; }
    // No reply, after the request went out; `detail` says why.
    static HttpResult lostAfterSending(std::string detail)
    {
        return {0, {}, HttpFailure::LostAfterSending, std::move(detail)};
    }
    // A reply with `status` whose body would pass `maximumBytes`: refused,
    // its body not read (or no further than the cap).
    static HttpResult tooLarge(long status, uint64_t maximumBytes)
    {
        return {status, {}, HttpFailure::TooLarge,
                "the reply's body is larger than " + std::to_string(maximumBytes) + " bytes; not read"};
    }
    // A download that arrived whole but could not be kept; `detail` says why.
    static HttpResult localFile(std::string detail) { return {0, {}, HttpFailure::LocalFile, std::move(detail)}; }
};

} // namespace net
