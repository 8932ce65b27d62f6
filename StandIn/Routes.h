#pragma once
#include <string>

namespace httplib {
class Server;
}
class Dispatcher;
struct DemoState;

// Every address the stand-in answers: the API dispatcher, the API server's web
// pages, the demo pictures and plans under /files, uploads under /uploads, the
// map vendor's geocoding and navigation page with its map, and for tests
// /test/logWritten, answered once the request log is written up to that moment. `dataFolder` holds pages/ and
// files/. Fails only when the files folder cannot be mounted.
[[nodiscard]] bool installRoutes(httplib::Server& server, Dispatcher& dispatcher, const DemoState& state,
                                 const std::string& dataFolder);
