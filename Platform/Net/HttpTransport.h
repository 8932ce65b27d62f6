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

    // Forms this transport sent, in the whole process, whose completion has
    // not run yet (what a scripted tour waits for in wall time). Main thread only.
    static long formsInFlight();
};

} // namespace net
