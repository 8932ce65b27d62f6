#include "support/ServerSide.h"

#include "Foundation/RunLoop.h"
#include "support/FrameMeter.h"

namespace {

// `completion` called in a later turn: a timer due at once fires after the
// tasks queued now, at the clock's next step.
std::function<void(const net::HttpResult&)> inALaterTurn(std::function<void(const net::HttpResult&)> completion)
{
    return [completion = std::move(completion)](const net::HttpResult& result) {
        fnd::RunLoop::main().after(0, [completion, result] {
            if (completion)
                completion(result);
        });
    };
}

} // namespace

void ServerSideTransport::postForm(const std::string& url, const std::vector<net::FormPart>& parts,
                                   Completion completion)
{
    m_frames.excluding([&] { m_server.postForm(url, parts, inALaterTurn(std::move(completion))); });
}

void ServerSideFetcher::get(const std::string& url, uint64_t maximumBodyBytes, Completion completion)
{
    m_frames.excluding([&] { m_server.get(url, maximumBodyBytes, inALaterTurn(std::move(completion))); });
}
