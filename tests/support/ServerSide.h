#pragma once
#include <memory>
#include <string>
#include <vector>
#include "Net/Fetcher.h"
#include "Net/Transport.h"

class FrameMeter;

// The servers as the application under a FrameMeter sees them: each call
// goes to the server behind, its work (matching and decoding a request,
// making or fetching the answer) left out of the frames, and its answer comes
// in a later turn of the loop, as over a network: the work of a tap and the
// work of the reply it brings are never one frame. Install them over the test
// host's own:
//
//   net::Transport::install(std::make_shared<ServerSideTransport>(host.transport(), frames));
class ServerSideTransport final : public net::Transport {
public:
    // Neither is owned; both outlive the installation.
    ServerSideTransport(net::Transport& server, FrameMeter& frames) : m_server(server), m_frames(frames) {}
    void postForm(const std::string& url, const std::vector<net::FormPart>& parts, Completion completion) override;

private:
    net::Transport& m_server;
    FrameMeter& m_frames;
};

class ServerSideFetcher final : public net::Fetcher {
public:
    ServerSideFetcher(net::Fetcher& server, FrameMeter& frames) : m_server(server), m_frames(frames) {}
    void get(const std::string& url, uint64_t maximumBodyBytes, Completion completion) override;

private:
    net::Fetcher& m_server;
    FrameMeter& m_frames;
};
