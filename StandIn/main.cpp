// standin-server: a local stand-in for the product's API server, the map
// vendor's web services and the messaging and push services, answering from
// demo data on 127.0.0.1 only.
#include <cstdio>
#include <filesystem>
#include <httplib.h>

#include "ChatService.h"
#include "ChinaTime.h"
#include "DemoState.h"
#include "Dispatcher.h"
#include "ManyClients.h"
#include "Options.h"
#include "PushService.h"
#include "RequestLog.h"
#include "Routes.h"

int main(int argc, char** argv)
{
    std::string problem;
    auto options = parseOptions(argc, argv, problem);
    if (!options) {
        std::fprintf(stderr, "standin-server: %s\nusage: standin-server --port N [--data FILE] [--log FILE]\n",
                     problem.c_str());
        return 2;
    }

    httplib::Server server;
    // Pictures from a phone are at most a few megabytes; refuse anything far larger.
    server.set_payload_max_length(16 * 1024 * 1024);
    ManyClients capacity(server);
    int port = options->port;
    if (port == 0)
        port = server.bind_to_any_port("127.0.0.1");
    else if (!server.bind_to_port("127.0.0.1", port))
        port = -1;
    if (port <= 0 || !capacity.widenListenQueue()) {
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

    std::printf("listening on %s\n", base.c_str());
    std::fflush(stdout);
    return server.listen_after_bind() ? 0 : 1;
}
