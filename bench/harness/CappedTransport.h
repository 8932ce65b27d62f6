#pragma once
#include <memory>
#include <string>
#include <vector>
#include "Net/Transport.h"

class TestHost;

// The API transport `server` held to the application's reply cap
// (net::HttpTransport::capped): a benchmark's scripted or forwarded reply past
// it fails as the application's would, so no figure is taken of a reply the
// application refuses.
class CappedTransport final : public net::Transport {
public:
    // Not owned; outlives the installation.
    explicit CappedTransport(net::Transport& server) : m_server(server) {}

    // Installs a capped transport over the host's scripted one.
    static void installOver(TestHost& host);

    void postForm(const std::string& url, const std::vector<net::FormPart>& parts, Completion completion) override;

private:
    net::Transport& m_server;
};
