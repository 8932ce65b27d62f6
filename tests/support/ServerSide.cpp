#include "support/ServerSide.h"

#include "Foundation/RunLoop.h"
#include "support/FrameMeter.h"

namespace {

// `completion` called in a later turn: a timer due at once fires after the
// tasks queued now, at the clock's next step. The result is handed on, never
// copied, as the HTTP transport hands its reply on.
std::function<void(net::HttpResult)> inALaterTurn(std::function<void(net::HttpResult)> completion)
{
    return [completion = std::move(completion)](net::HttpResult result) {
        fnd::RunLoop::main().after(0, [completion, result = std::move(result)]() mutable {
            if (completion)
                completion(std::move(result));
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
