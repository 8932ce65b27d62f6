// Round trips of HttpClient's multipart POST to a cpp-httplib server on loopback:
// what one API request costs the client and its run-loop plumbing.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <vector>
#include "Foundation/RunLoop.h"
#include "Net/HttpClient.h"
#include "platform/HttpTestServer.h"

namespace {

constexpr double kReplyWait = 10.0;

void postRoundTrips(benchmark::State& state, std::vector<net::FormPart> parts)
{
    HttpTestServer server;
    server.server().Post("/mainDispatcher/dispatcher.htm", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("{\"retCode\":1,\"data\":{}}", "application/json");
    });
    if (!server.start()) {
        state.SkipWithError("no loopback port");
        return;
    }
    const std::string url = server.url("/mainDispatcher/dispatcher.htm");
    net::HttpClient client;
    for (auto _ : state) {
        std::optional<net::HttpResult> result;
        client.post(url, parts, [&](const net::HttpResult& reply) { result = reply; });
        if (!fnd::RunLoop::main().runUntil([&] { return result.has_value(); }, kReplyWait) || !result->succeeded()) {
            state.SkipWithError("request failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

// An API request: one field "v" of 208 hexadecimal digits.
void BM_PostForm(benchmark::State& state)
{
    postRoundTrips(state, {net::FormPart::field("v", std::string(208, 'A'))});
}
BENCHMARK(BM_PostForm)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A head-portrait upload: the field and a 100 KiB PNG part.
void BM_PostFormWithImage(benchmark::State& state)
{
    const std::string image(100 * 1024, '\x5a');
    postRoundTrips(state, {net::FormPart::field("v", std::string(208, 'A')),
                           net::FormPart::file("file", "20261212100000.png", "image/png", image)});
}
BENCHMARK(BM_PostFormWithImage)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
