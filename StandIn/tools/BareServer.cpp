/*
 * Runs a minimal httplib server on a background thread and answers the dispatcher path with a
 * fixed reply. The constructor binds and starts listening, and the destructor stops the server and
 * joins the thread.
 */
#include "BareServer.h"

#include <algorithm>

#include "LoadRequests.h"

BareServer::BareServer(int clients)
{
    // At least eight workers, and one per client above that.
    const size_t workers = static_cast<size_t>(std::max(clients, 8));
    m_server.new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
    m_server.set_tcp_nodelay(true);
    m_server.set_keep_alive_max_count(100000);
    m_server.Post(loadRequests::kDispatcher, [](const httplib::Request&, httplib::Response& response) {
        response.set_content("{\"retCode\":1,\"data\":{}}", "application/json; charset=utf-8");
    });
    m_port = m_server.bind_to_any_port("127.0.0.1");
    if (m_port > 0)
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
}

BareServer::~BareServer()
{
    if (m_thread.joinable()) {
        // The server may not have begun listening yet; stop() only ends a running one.
        while (!m_server.is_running())
            std::this_thread::yield();
        m_server.stop();
        m_thread.join();
    }
}

std::optional<uint16_t> BareServer::port() const
{
    // A port is given only when binding succeeded and the thread was started.
    return m_thread.joinable() ? std::optional<uint16_t>(static_cast<uint16_t>(m_port)) : std::nullopt;
}
