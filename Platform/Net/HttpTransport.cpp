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
        [completion = std::move(completion)](HttpResult result) {
            --g_formsInFlight;
            if (!completion)
                return;
            // A reply too large to read came after the request went out: the
            // server may have acted on it, and its answer is lost to us.
            if (result.failure == HttpFailure::TooLarge)
                completion(HttpResult::lostAfterSending(result.error));
            else
                completion(std::move(result));
        },
        kMaximumReplyBytes);
}

long HttpTransport::formsInFlight()
{
    return g_formsInFlight;
}

} // namespace net
