/*
 * The scripted transport. postForm records each request with its parsed path, searches the rules
 * newest first for a matcher that accepts it, and runs that rule's handler at once. The result is
 * then queued on the main run loop, or held if holding is on or the rule came from onHeld. Held
 * replies stay in arrival order until releaseHeld takes one out by index.
 */
#include "support/ScriptedTransport.h"

#include <cassert>
#include <optional>
#include "Foundation/RunLoop.h"
#include "Net/Url.h"

namespace {

void queueReply(net::Transport::Completion completion, net::HttpResult result)
{
    if (!completion)
        return;
    // Handed on, as the HTTP transport hands its reply on: a body of
    // megabytes copied here would be the main thread's work on no phone.
    fnd::RunLoop::main().async(
        [completion = std::move(completion), result = std::move(result)]() mutable { completion(std::move(result)); });
}

} // namespace

const net::FormPart* ScriptedTransport::Request::part(std::string_view name) const
{
    for (const net::FormPart& candidate : parts) {
        if (candidate.name == name)
            return &candidate;
    }
    return nullptr;
}

ScriptedTransport::Handler ScriptedTransport::reply(std::string body, long status)
{
    // The body is copied into each result, so one handler can answer any number of requests.
    return [body = std::move(body), status](const Request&) { return net::HttpResult::fromStatus(status, body); };
}

ScriptedTransport::Handler ScriptedTransport::fail(std::string error)
{
    return [error = std::move(error)](const Request&) { return net::HttpResult::noReply(error); };
}

ScriptedTransport::Handler ScriptedTransport::loseReply()
{
    return [](const Request&) {
        return net::HttpResult::lostAfterSending("the connection closed after the request was sent, without a reply");
    };
}

void ScriptedTransport::on(std::string path, Handler handler)
{
    on([path = std::move(path)](const Request& request) { return request.path == path; }, std::move(handler));
}

void ScriptedTransport::on(Matcher matcher, Handler handler)
{
    m_rules.push_back({std::move(matcher), std::move(handler)});
}

void ScriptedTransport::onHeld(Matcher matcher, Handler handler)
{
    m_rules.push_back({std::move(matcher), std::move(handler), true});
}

void ScriptedTransport::releaseHeld(size_t index)
{
    assert(index < m_held.size());
    // When asserts are compiled out, a bad index is ignored instead of reading past the end.
    if (index >= m_held.size())
        return;
    HeldReply held = std::move(m_held[index]);
    m_held.erase(m_held.begin() + static_cast<long>(index));
    queueReply(std::move(held.completion), std::move(held.result));
}

void ScriptedTransport::releaseAllHeld()
{
    // Always releasing index 0 queues the held replies oldest first.
    while (!m_held.empty())
        releaseHeld(0);
}

void ScriptedTransport::postForm(const std::string& url, const std::vector<net::FormPart>& parts,
                                 Completion completion)
{
    std::optional<net::Url> parsed = net::parseUrl(url);
    m_requests.push_back({url, parsed ? parsed->path : std::string(), parts});
    // Copies, so that a handler may add rules or post again.
    const Request request = m_requests.back();
    Handler handler;
    bool holds = m_holdsReplies;
    // Walking backwards makes the newest matching rule win. A rule with an empty matcher is
    // skipped.
    for (auto rule = m_rules.rbegin(); rule != m_rules.rend(); ++rule) {
        if (rule->matcher && rule->matcher(request)) {
            handler = rule->handler;
            // A held rule holds its reply even when global holding is off, but no rule can turn
            // global holding off.
            holds = holds || rule->holds;
            break;
        }
    }
    // The handler runs now, at post time, so even a held reply reflects the state when the request
    // was sent.
    net::HttpResult result = handler ? handler(request)
                                     : net::HttpResult::noReply("no scripted reply for " + request.path);
    if (holds)
        m_held.push_back({std::move(result), std::move(completion)});
    else
        queueReply(std::move(completion), std::move(result));
}
