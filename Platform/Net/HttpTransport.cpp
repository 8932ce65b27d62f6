/*
 * Sends forms through HttpClient::shared() under kMaximumReplyBytes, counts the forms whose
 * completion has not run, and turns an over-cap result into a lost-after-sending failure.
 */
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
            // Decremented before the completion runs, so the completion already sees its own form
            // counted out.
            --g_formsInFlight;
            if (completion)
                completion(capped(std::move(result)));
        },
        kMaximumReplyBytes);
}

HttpResult HttpTransport::capped(HttpResult result)
{
    if (result.failure == HttpFailure::TooLarge)
        return HttpResult::lostAfterSending(result.error);
    if (result.body.size() > kMaximumReplyBytes)
        return HttpResult::lostAfterSending(HttpResult::tooLarge(result.status, kMaximumReplyBytes).error);
    return result;
}

long HttpTransport::formsInFlight()
{
    return g_formsInFlight;
}

} // namespace net
