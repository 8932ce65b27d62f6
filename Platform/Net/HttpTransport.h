#pragma once
#include <cstdint>
#include "Net/Transport.h"

namespace net {

// The real transport: every form goes out through HttpClient::shared().
class HttpTransport final : public Transport {
public:
    // The API server's largest replies are pages of rows, far under a
    // megabyte; a reply over this is no reply of its: it fails unread, as a
    // transport failure (status 0), whatever status came with it.
    static constexpr uint64_t kMaximumReplyBytes = 16u << 20;

    void postForm(const std::string& url, const std::vector<FormPart>& parts, Completion completion) override;

    // An exchange's result as the API client takes it: a reply past
    // kMaximumReplyBytes (refused unread by the HTTP client, or read whole by
    // a transport of another kind that is held to the same cap) came after
    // the request went out, so the server may have acted on it and its
    // answer is lost. Other results pass unchanged.
    static HttpResult capped(HttpResult result);

    // Forms this transport sent, in the whole process, whose completion has
    // not run yet (what a scripted tour waits for in wall time). Main thread only.
    static long formsInFlight();
};

} // namespace net
