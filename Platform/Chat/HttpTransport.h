#pragma once
#include <memory>
#include <string>
#include "Chat/Transport.h"

namespace chat {

// The messaging service over HTTP: an action becomes POST <base>/chat/<action>.json
// with the body as JSON, answered by {"ok":true} or {"ok":false,"error":"..."}.
// The call blocks on the socket, within the time-out, and answers before send()
// returns.
class HttpTransport final : public Transport {
public:
    // `base` is "http://host:port", optionally followed by a path prefix.
    explicit HttpTransport(std::string base);

    // The base from LANJING_CHAT_BASE, else LANJING_API_BASE, else the
    // stand-in's usual address on this machine.
    static std::shared_ptr<HttpTransport> fromEnvironment();

    void send(const std::string& action, const fnd::Value& body, double timeoutSeconds, Completion done) override;

    const std::string& base() const { return m_base; }

private:
    std::string m_base;
};

} // namespace chat
