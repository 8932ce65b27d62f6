/*
 * The scripted fetcher. get records the URL and takes the reply set with on, or a no-reply failure
 * if none was set. It then applies the body cap and any stated length. Finally it either queues
 * the completion on the main run loop or keeps it in m_held for releaseHeld or releaseAllHeld.
 * Completions never run inside get, so callers see the same asynchrony as a real fetch.
 */
#include "support/ScriptedFetcher.h"

#include <gtest/gtest.h>

#include "Foundation/RunLoop.h"

namespace {

void queueReply(net::Fetcher::Completion completion, net::HttpResult result)
{
    // A null completion means the reply is simply dropped.
    if (!completion)
        return;
    fnd::RunLoop::main().async(
        [completion = std::move(completion), result = std::move(result)] { completion(result); });
}

} // namespace

void ScriptedFetcher::on(const std::string& url, net::HttpResult result)
{
    m_replies[url] = std::move(result);
}

bool ScriptedFetcher::releaseHeld(const std::string& url)
{
    for (auto it = m_held.begin(); it != m_held.end(); ++it) {
        if (it->url == url) {
            HeldReply held = std::move(*it);
            m_held.erase(it);
            queueReply(std::move(held.completion), std::move(held.result));
            return true;
        }
    }
    return false;
}

void ScriptedFetcher::releaseAllHeld()
{
    std::vector<HeldReply> held = std::move(m_held);
    m_held.clear();
    for (HeldReply& reply : held)
        queueReply(std::move(reply.completion), std::move(reply.result));
}

void ScriptedFetcher::get(const std::string& url, uint64_t maximumBodyBytes, Completion completion)
{
    m_requests.push_back(url);
    auto found = m_replies.find(url);
    net::HttpResult result = found != m_replies.end() ? found->second
                                                      : net::HttpResult::noReply("no scripted reply for " + url);
    // A cap of 0 means no cap. For example, a 2000-byte scripted body fetched with a cap of 1024
    // becomes tooLarge and keeps its status.
    if (maximumBodyBytes > 0 && result.body.size() > maximumBodyBytes)
        result = net::HttpResult::tooLarge(result.status, maximumBodyBytes);
    if (auto stated = m_statedLengths.find(url); stated != m_statedLengths.end()) {
        // A stated length overrides any scripted body. It must exceed a non-zero cap; otherwise
        // the fetch records a test failure and gets a no-reply result.
        if (maximumBodyBytes > 0 && stated->second > maximumBodyBytes) {
            result = net::HttpResult::tooLarge(200, maximumBodyBytes);
        } else {
            ADD_FAILURE() << url << " was fetched without a cap below its " << stated->second << " bytes";
            result = net::HttpResult::noReply("a body too long to script");
        }
    }
    if (m_holdsReplies)
        m_held.push_back({url, std::move(result), std::move(completion)});
    else
        queueReply(std::move(completion), std::move(result));
}
