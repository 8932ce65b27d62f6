#pragma once
#include <string>
#include <vector>
#include "Net/Fetcher.h"
#include "Net/Transport.h"

// The test host's servers replaced by the stand-in: every request and every
// fetch goes, whatever its address, to the same path on the stand-in at
// `port`, and its answer comes back on the main queue as the HTTP transport's
// would. The call waits for the answer (a test's own server answers at once),
// so wrap it in ServerSide to leave that wait out of a FrameMeter's frames.
class StandInForwarding final : public net::Transport, public net::Fetcher {
public:
    explicit StandInForwarding(int port) : m_port(port) {}

    void postForm(const std::string& url, const std::vector<net::FormPart>& parts,
                  net::Transport::Completion completion) override;
    void get(const std::string& url, uint64_t maximumBodyBytes, net::Fetcher::Completion completion) override;

private:
    int m_port;
};
