#pragma once
#include <memory>
#include <string>
#include <vector>
#include "Net/Transport.h"

class TestHost;

// The API transport `server` held to the application's reply cap
// (net::HttpTransport::capped): a benchmark's scripted or forwarded reply past
// it fails as the application's would, and is noted, so that a benchmark
// reports it rather than timing a refusal in place of its case.
class CappedTransport final : public net::Transport {
public:
    // Not owned; outlives the installation.
    explicit CappedTransport(net::Transport& server) : m_server(server) {}

    // Installs a capped transport over the host's scripted one; the host's
    // transport outlives it.
    static std::shared_ptr<CappedTransport> installOver(TestHost& host);

    void postForm(const std::string& url, const std::vector<net::FormPart>& parts, Completion completion) override;

    // The address and size of the first reply refused for its size; empty
    // while none was.
    const std::string& refused() const { return *m_refused; }

private:
    net::Transport& m_server;
    // Shared with the completions, which may outlive the transport.
    std::shared_ptr<std::string> m_refused = std::make_shared<std::string>();
};
