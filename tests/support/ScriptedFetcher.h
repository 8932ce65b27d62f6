#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>
#include "Net/Fetcher.h"

// The test host's fetcher: replies per address, set up by the test; every
// address asked for is recorded. Like the HTTP one it answers on the main
// queue, never inside get(); while holding, replies wait until the test
// releases them, in any order.
class ScriptedFetcher final : public net::Fetcher {
public:
    // `result` for every later request of `url` (a failure for an address not scripted).
    void on(const std::string& url, net::HttpResult result);
    void onBody(const std::string& url, std::string body) { on(url, net::HttpResult::fromStatus(200, std::move(body))); }
    // A reply with status 200 that states a body of `length` bytes, too long
    // to script: a fetch with a smaller cap is refused as the HTTP fetcher
    // refuses it; one without a cap would read it whole, which fails the test.
    void onStatedLength(const std::string& url, uint64_t length) { m_statedLengths[url] = length; }

    void setHoldsReplies(bool holds) { m_holdsReplies = holds; }
    size_t heldCount() const { return m_held.size(); }
    // Queues the oldest held reply to `url`; false when none is held.
    bool releaseHeld(const std::string& url);
    void releaseAllHeld();

    const std::vector<std::string>& requests() const { return m_requests; }

    // A scripted body longer than `maximumBodyBytes` (when not 0) fails as
    // the HTTP fetcher's would, with HttpResult::tooLarge.
    void get(const std::string& url, uint64_t maximumBodyBytes, Completion completion) override;

private:
    struct HeldReply {
        std::string url;
        net::HttpResult result;
        Completion completion;
    };

    std::map<std::string, net::HttpResult> m_replies;
    std::map<std::string, uint64_t> m_statedLengths;
    std::vector<std::string> m_requests;
    std::vector<HeldReply> m_held;
    bool m_holdsReplies = false;
};
