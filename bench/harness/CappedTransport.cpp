/*
 * Each API form post goes to the wrapped transport, and its reply passes through the application's
 * cap before the caller's completion sees it; the first oversized reply's address and size are
 * kept in a string shared with pending completions.
 */
#include "harness/CappedTransport.h"

#include "Net/HttpTransport.h"
#include "support/ScriptedTransport.h"
#include "support/TestHost.h"

std::shared_ptr<CappedTransport> CappedTransport::installOver(TestHost& host)
{
    auto capped = std::make_shared<CappedTransport>(host.transport());
    net::Transport::install(capped);
    return capped;
}

void CappedTransport::postForm(const std::string& url, const std::vector<net::FormPart>& parts, Completion completion)
{
    // The completion holds its own pointer to the shared string, so a late reply still writes to
    // live storage; the size is read first because the body is then moved into capped.
    m_server.postForm(url, parts, [url, refused = m_refused, completion = std::move(completion)](net::HttpResult result) {
        const size_t bytes = result.body.size();
        net::HttpResult heard = net::HttpTransport::capped(std::move(result));
        if (refused->empty() && bytes > net::HttpTransport::kMaximumReplyBytes)
            *refused = url + " (" + std::to_string(bytes) + " bytes)";
        if (completion)
            completion(std::move(heard));
    });
}
