#pragma once
#include <memory>
#include <string>
#include "Chat/Transport.h"

namespace fnd {
class DispatchQueue;
}
namespace net {
class HttpClient;
class SequencedPoll;
} // namespace net

namespace chat {

// The messaging service over HTTP: an action becomes POST <base>/chat/<action>.json
// with the body as JSON, answered by {"ok":true, ...} or {"ok":false,"error":"..."};
// a picture is POST <base>/chat/upload.json?username=..&token=.. with its bytes.
// Receiving is a sequenced long poll (net::SequencedPoll) of <base>/chat/poll.json
// with {"username", "token", "after"}: each answer is delivered, and a batch
// that never reached the store is sent again; a poll the service answers
// "not logged in" (kSessionRefusedReason) is told as a refusal. Requests run on HttpClients of
// the transport's own, driven by the main run loop: send() returns at once
// and the answer comes on the main queue, within the request's time-out.
// A request's body is written out, and every reply read, off the main
// thread; a reply over kMaximumReplyBytes (ServiceAnswer.h) is a failure,
// refused by the HTTP client as it passes the cap and never held whole.
// Destroying the transport drops answers still to come.
class HttpTransport final : public Transport {
public:
    // `base` is "http://host:port", optionally followed by a path prefix.
    explicit HttpTransport(std::string base);
    ~HttpTransport() override;

    // The base from LANJING_CHAT_BASE, else LANJING_API_BASE, else the
    // stand-in's usual address on this machine.
    static std::shared_ptr<HttpTransport> fromEnvironment();

    void send(const std::string& action, fnd::Value body, double timeoutSeconds, Completion done) override;
    void upload(std::string bytes, const std::string& contentType, const fnd::Value& session,
                double timeoutSeconds, Completion done) override;
    void startReceiving(const fnd::Value& session, Delivery deliver, Refusal refused) override;
    void stopReceiving() override;

    const std::string& base() const { return m_base; }

private:
    void post(const std::string& url, const std::string& contentType, std::string body, double timeoutSeconds,
              Completion done);

    std::string m_base;
    std::unique_ptr<net::HttpClient> m_http;
    std::unique_ptr<net::SequencedPoll> m_receiver;
    // Lets a refusal read off the main thread see that its poll has been replaced or stopped.
    std::shared_ptr<const int> m_receiving;
    // Writes out the bodies of requests in the order they were sent.
    std::shared_ptr<fnd::DispatchQueue> m_requests;
    // Lets an answer read off the main thread see that the transport has gone.
    std::shared_ptr<const int> m_lifetime = std::make_shared<const int>(0);
};

} // namespace chat
