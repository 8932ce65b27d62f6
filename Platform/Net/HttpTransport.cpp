#include "Net/HttpTransport.h"

#include "Net/HttpClient.h"

namespace net {

namespace {

long g_formsInFlight = 0;

} // namespace

void HttpTransport::postForm(const std::string& url, const std::vector<FormPart>& parts, Completion completion)
{
    ++g_formsInFlight;
    HttpClient::shared().post(
        url, parts,
        [completion = std::move(completion)](const HttpResult& result) {
            --g_formsInFlight;
            if (!completion)
                return;
            if (result.bodyTooLarge)
                completion(HttpResult::failure(result.error));
            else
                completion(result);
        },
        kMaximumReplyBytes);
}

long HttpTransport::formsInFlight()
{
    return g_formsInFlight;
}

} // namespace net
