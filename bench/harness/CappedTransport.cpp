#include "harness/CappedTransport.h"

#include "Net/HttpTransport.h"
#include "support/ScriptedTransport.h"
#include "support/TestHost.h"

void CappedTransport::installOver(TestHost& host)
{
    net::Transport::install(std::make_shared<CappedTransport>(host.transport()));
}

void CappedTransport::postForm(const std::string& url, const std::vector<net::FormPart>& parts, Completion completion)
{
    m_server.postForm(url, parts, [completion = std::move(completion)](net::HttpResult result) {
        if (completion)
            completion(net::HttpTransport::capped(std::move(result)));
    });
}
