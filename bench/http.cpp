// Round trips of HttpClient's multipart POST on loopback, as the application
// sends them (one connection kept open by libcurl), in one run:
//
//   build/bench_http
//
// BM_PostForm is the limit: a minimal cpp-httplib server answering a fixed
// reply. BM_StandInProjectQuery sends the signed-in investor's project query
// to the real standin-server with the demo data; its ratio to BM_PostForm is
// the stand-in's cost per request for one client. For many clients at once,
// see StandIn/tools/standin-load.cpp.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>
#include "Core/NetworkRequest.h"
#include "Foundation/RunLoop.h"
#include "Net/HttpClient.h"
#include "platform/HttpTestServer.h"
#include "support/StandInProcess.h"

namespace {

constexpr double kReplyWait = 10.0;
constexpr const char* kDispatcher = "/mainDispatcher/dispatcher.htm";

void postRoundTrips(benchmark::State& state, const std::string& url, const std::vector<net::FormPart>& parts)
{
    net::HttpClient client;
    for (auto _ : state) {
        std::optional<net::HttpResult> result;
        client.post(url, parts, [&](const net::HttpResult& reply) { result = reply; }, net::kUnboundedBody);
        if (!fnd::RunLoop::main().runUntil([&] { return result.has_value(); }, kReplyWait) || !result->succeeded()
            || result->body.find("\"retCode\":1") == std::string::npos) {
            state.SkipWithError("request failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void postToMinimalServer(benchmark::State& state, const std::vector<net::FormPart>& parts)
{
    HttpTestServer server;
    server.server().Post(kDispatcher, [](const httplib::Request&, httplib::Response& response) {
        response.set_content("{\"retCode\":1,\"data\":{}}", "application/json");
    });
    if (!server.start()) {
        state.SkipWithError("no loopback port");
        return;
    }
    postRoundTrips(state, server.url(kDispatcher), parts);
}

// An API request: one field "v" of 208 hexadecimal digits.
void BM_PostForm(benchmark::State& state)
{
    postToMinimalServer(state, {net::FormPart::field("v", std::string(208, 'A'))});
}
BENCHMARK(BM_PostForm)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The demo investor's first page of the newest projects, answered from the demo data.
void BM_StandInProjectQuery(benchmark::State& state)
{
    StandInProcess server;
    if (!server.isRunning()) {
        state.SkipWithError("standin-server did not start");
        return;
    }
    const fnd::Value query {{"uid", "u1001"}, {"account", "13800000001"}, {"roleId", 1}, {"clientType", "IOS"},
                            {"version", "10.0"}, {"clientId", ""}, {"appVersion", "1.0.0"},
                            {"mac", "02:00:00:00:00:01"}, {"model", "x86_64"}, {"type", "1"}, {"keyWord", ""},
                            {"fields", ""}, {"citys", ""}, {"raunds", ""}, {"pageNo", 1}};
    const std::string v = fnd::displayText(fnd::at(NetworkRequest::desWithDict(query, "/project/query.json"), "v"));
    postRoundTrips(state, server.base() + kDispatcher, {net::FormPart::field("v", v)});
}
BENCHMARK(BM_StandInProjectQuery)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A head-portrait upload: the field and a 100 KiB PNG part.
void BM_PostFormWithImage(benchmark::State& state)
{
    const std::string image(100 * 1024, '\x5a');
    postToMinimalServer(state, {net::FormPart::field("v", std::string(208, 'A')),
                                net::FormPart::file("file", "20261212100000.png", "image/png", image)});
}
BENCHMARK(BM_PostFormWithImage)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
