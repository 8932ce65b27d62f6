#include "HeldPolls.h"

#include <string>

#include "LoadConnection.h"
#include "LoadRequests.h"

namespace {

// Longer than any hold the server may give a poll.
constexpr double kPollReplyTimeout = 30;

} // namespace

HeldPolls::HeldPolls(uint16_t port, int count)
{
    for (int index = 0; index < count; ++index) {
        const std::string device = "load-unbound-" + std::to_string(index);
        m_connections.push_back(
            std::make_unique<LoadConnection>(port, loadRequests::pushPoll(port, device), true, kPollReplyTimeout));
        m_threads.emplace_back([this, &connection = *m_connections.back()] {
            std::string problem;
            while (!m_stopping) {
                if (connection.roundTrip("\"ok\":true", problem))
                    ++m_answered;
            }
        });
    }
}

HeldPolls::~HeldPolls()
{
    m_stopping = true;
    for (auto& connection : m_connections)
        connection->interrupt();
    for (std::thread& thread : m_threads)
        thread.join();
}
