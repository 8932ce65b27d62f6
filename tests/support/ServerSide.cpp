#include "support/ServerSide.h"

#include "support/FrameMeter.h"

void ServerSideTransport::postForm(const std::string& url, const std::vector<net::FormPart>& parts,
                                   Completion completion)
{
    m_frames.excluding([&] { m_server.postForm(url, parts, std::move(completion)); });
}

void ServerSideFetcher::get(const std::string& url, Completion completion)
{
    m_frames.excluding([&] { m_server.get(url, std::move(completion)); });
}
