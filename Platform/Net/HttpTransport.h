#pragma once
#include "Net/Transport.h"

namespace net {

// The real transport: every form goes out through HttpClient::shared().
class HttpTransport final : public Transport {
public:
    void postForm(const std::string& url, const std::vector<FormPart>& parts, Completion completion) override;
};

} // namespace net
