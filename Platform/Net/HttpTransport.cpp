#include "Net/HttpTransport.h"

#include "Net/HttpClient.h"

namespace net {

void HttpTransport::postForm(const std::string& url, const std::vector<FormPart>& parts, Completion completion)
{
    HttpClient::shared().post(url, parts, std::move(completion));
}

} // namespace net
