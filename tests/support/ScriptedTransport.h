#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>
#include "Net/Transport.h"

// The test host's transport: every request is recorded, and replies come from
// rules the test sets up, by URL path or by a matcher on the request itself
// (the API server's requests all go to one path). Like the HTTP transport, it
// answers on the main queue, never inside postForm; while holding, replies wait
// until the test releases them, in any order.
class ScriptedTransport final : public net::Transport {
public:
    struct Request {
        std::string url;
        std::string path; // the URL's path; "" when the URL does not parse
        std::vector<net::FormPart> parts;

        // The first part named `name`, or nullptr.
        const net::FormPart* part(std::string_view name) const;
    };
    using Handler = std::function<net::HttpResult(const Request&)>;
    using Matcher = std::function<bool(const Request&)>;

    // A reply with `status` and `body` (outside 200-299 it arrives as a failure).
    static Handler reply(std::string body, long status = 200);
    // A transport failure, such as a refused connection.
    static Handler fail(std::string error);
    // No reply to a request that went out: the server may have acted on it,
    // and closed the connection without a word.
    static Handler loseReply();

    // A later rule wins over an earlier one that matches the same request. A
    // request no rule matches fails with "no scripted reply for <path>".
    void on(std::string path, Handler handler);
    void on(Matcher matcher, Handler handler);
    // Like on(), but the replies wait until released, as when holding, for
    // the matching requests alone.
    void onHeld(Matcher matcher, Handler handler);

    void setHoldsReplies(bool holds) { m_holdsReplies = holds; }
    size_t heldCount() const { return m_held.size(); }
    // Queues the held reply at `index` (0 is the oldest) on the main queue.
    void releaseHeld(size_t index = 0);
    void releaseAllHeld();

    const std::vector<Request>& requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }

    void postForm(const std::string& url, const std::vector<net::FormPart>& parts, Completion completion) override;

private:
    struct Rule {
        Matcher matcher;
        Handler handler;
        bool holds = false;
    };
    struct HeldReply {
        net::HttpResult result;
        Completion completion;
    };

    std::vector<Rule> m_rules;
    std::vector<Request> m_requests;
    std::vector<HeldReply> m_held;
    bool m_holdsReplies = false;
};
