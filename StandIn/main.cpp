// standin-server: a local stand-in for the product's API server, the map
// vendor's web services and the messaging and push services, answering from
// demo data on 127.0.0.1 only.
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <malloc.h>
#include <thread>
#include <unistd.h>

#include "ChatService.h"
#include "ChinaTime.h"
#include "DemoState.h"
#include "Dispatcher.h"
#include "Engine/NonBlockingServer.h"
#include "Options.h"
#include "PushService.h"
#include "RequestLog.h"
#include "Routes.h"

namespace {

// Requests one kept-open connection may carry before the server ends it.
constexpr size_t kRequestsPerConnection = 100000;
// Allocations from this size on are mapped of their own.
constexpr int kMappedFrom = 1024 * 1024;

} // namespace

int main(int argc, char** argv)
{
    std::string problem;
    auto options = parseOptions(argc, argv, problem);
    if (!options) {
        std::fprintf(stderr, "standin-server: %s\nusage: standin-server --port N [--data FILE] [--log FILE]\n",
                     problem.c_str());
        return 2;
    }

    // A body of megabytes is mapped and unmapped whole, so what a big request
    // took goes back to the system once it is answered instead of staying in
    // the allocator's pools: the server's memory is what it keeps.
    mallopt(M_MMAP_THRESHOLD, kMappedFrom);

    // SIGTERM and SIGINT end the server in order (the request log written out)
    // instead of killing it; they are taken by one thread, so none is blocked
    // in the middle of anything.
    sigset_t endSignals;
    sigemptyset(&endSignals);
    sigaddset(&endSignals, SIGTERM);
    sigaddset(&endSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &endSignals, nullptr);

    NonBlockingServer server;
    // Pictures from a phone are at most a few megabytes; refuse anything far larger.
    server.set_payload_max_length(16 * 1024 * 1024);
    // Replies go out at once, not after the client's delayed acknowledgement
    // (40 ms a request); accepted sockets inherit it from the listening one.
    server.set_tcp_nodelay(true);
    server.set_keep_alive_max_count(kRequestsPerConnection);
    int port = options->port;
    if (port == 0)
        port = server.bind_to_any_port("127.0.0.1");
    else if (!server.bind_to_port("127.0.0.1", port))
        port = -1;
    if (port <= 0) {
        std::fprintf(stderr, "standin-server: cannot listen on 127.0.0.1:%d\n", options->port);
        return 1;
    }
    std::string base = "http://127.0.0.1:" + std::to_string(port);

    DemoState state;
    if (auto failure = state.load(options->dataPath, base, chinaTime::nowMs())) {
        std::fprintf(stderr, "standin-server: %s\n", failure->c_str());
        return 1;
    }
    RequestLog log;
    if (!log.open(options->logPath)) {
        std::fprintf(stderr, "standin-server: cannot write %s\n", options->logPath.c_str());
        return 1;
    }
    Dispatcher dispatcher(state, log);
    std::string dataFolder = std::filesystem::path(options->dataPath).parent_path().string();
    if (!installRoutes(server, dispatcher, state, dataFolder.empty() ? "." : dataFolder)) {
        std::fprintf(stderr, "standin-server: no files folder in %s\n", dataFolder.c_str());
        return 1;
    }
    installChatRoutes(server, state.users, state.huanxinVO, base);
    state.pushToSignedIn = installPushRoutes(server);

    std::thread ender([&] {
        int received = 0;
        sigwait(&endSignals, &received);
        server.shutDown();
    });
    std::printf("listening on %s\n", base.c_str());
    std::fflush(stdout);
    const bool served = server.serve();
    if (!served) {
        std::fprintf(stderr, "standin-server: cannot listen on %s\n", base.c_str());
        kill(getpid(), SIGTERM); // the signal thread's wait ends
    }
    ender.join();
    return served ? 0 : 1;
}
