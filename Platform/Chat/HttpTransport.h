#pragma once
#include <memory>
#include <string>
#include "Chat/Transport.h"

namespace net {
class HttpClient;
}

namespace chat {

// The messaging service over HTTP: an action becomes POST <base>/chat/<action>.json
// with the body as JSON, answered by {"ok":true} or {"ok":false,"error":"..."}.
// Requests run on an HttpClient of the transport's own, driven by the main run
// loop: send() returns at once and the answer comes on the main queue, within
// the request's time-out. Destroying the transport drops answers still to come.
class HttpTransport final : public Transport {
public:
    // `base` is "http://host:port", optionally followed by a path prefix.
    explicit HttpTransport(std::string base);
    ~HttpTransport() override;

    // The base from LANJING_CHAT_BASE, else LANJING_API_BASE, else the
    // stand-in's usual address on this machine.
    static std::shared_ptr<HttpTransport> fromEnvironment();

    void send(const std::string& action, const fnd::Value& body, double timeoutSeconds, Completion done) override;

    const std::string& base() const { return m_base; }

private:
    std::string m_base;
    std::unique_ptr<net::HttpClient> m_http;
};

} // namespace chat
