#include "ManyClients.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <httplib.h>

ManyClients::ManyClients(httplib::Server& server)
    : m_listeningSocket(std::make_shared<int>(-1))
{
    server.new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    server.set_keep_alive_max_count(kRequestsPerConnection);
    // Set on the listening socket; every accepted socket inherits it.
    server.set_tcp_nodelay(true);
    server.set_socket_options([listening = m_listeningSocket](socket_t socket) {
        int on = 1;
        // What the library does by default, so a restarted server can bind its port at once.
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        *listening = socket;
    });
}

bool ManyClients::widenListenQueue()
{
    return *m_listeningSocket >= 0 && ::listen(*m_listeningSocket, kListenQueue) == 0;
}
