// The messaging client over HTTP against a service that takes every log-in
// but refuses the session at once: every poll is answered "not logged in".
// The figures are the log-ins and polls the client makes in a minute of it
// (a client that logged in again at every refusal made over a thousand of
// each), then how long it takes to receive again once the service keeps its
// sessions, in seconds after the service healed (at most the longest pause
// between log-ins, 60 s, plus one poll).
//
//   build/bench_chatrefusals        # a minute of refusals (a smoke run: three seconds)
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include "Chat/ChatListener.h"
#include "Chat/Client.h"
#include "Chat/HttpTransport.h"
#include "Foundation/Log.h"
#include "Foundation/Paths.h"
#include "Foundation/RunLoop.h"
#include "harness/SmokeRun.h"
#include "platform/HttpTestServer.h"

namespace {

constexpr double kRefusingSeconds = 60;
constexpr double kSmokeRefusingSeconds = 3;
// Longer than the longest pause between log-ins and a poll after it.
constexpr double kHealingWaitSeconds = 75;

struct Arrivals : chat::ChatListener {
    void messagesDidReceive(const chat::MessageBatch& messages) override { arrived += messages->size(); }
    size_t arrived = 0;
};

void SessionsRefusedAtOnce(benchmark::State& state)
{
    std::atomic<long> logIns{0};
    std::atomic<long> polls{0};
    std::atomic<bool> refusing{true};
    std::atomic<bool> delivered{false};
    HttpTestServer http;
    http.server().Post("/chat/login.json", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content(R"({"ok":true,"token":"t)" + std::to_string(++logIns) + R"("})", "application/json");
    });
    http.server().Post("/chat/poll.json", [&](const httplib::Request&, httplib::Response& response) {
        ++polls;
        if (refusing) {
            response.set_content(R"({"ok":false,"error":"not logged in"})", "application/json");
        } else if (!delivered.exchange(true)) {
            response.set_content(R"({"ok":true,"messages":[{"seq":1,"message":{"id":"m1","from":"kefu","to":"alice",)"
                                 R"("chatType":0,"timestamp":1797040800000,"body":{"type":1,"text":"恢复了"}}}]})",
                                 "application/json");
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            response.set_content(R"({"ok":true,"messages":[]})", "application/json");
        }
    });
    if (!http.start()) {
        state.SkipWithError("no loopback port");
        return;
    }
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "lanjing-bench-chatrefusals";
    std::filesystem::remove_all(folder);
    fnd::Paths::setRoot(folder.string());
    fnd::LogCapture quiet{[](const std::string&) {}};
    const double seconds = isSmokeRun() ? kSmokeRefusingSeconds : kRefusingSeconds;
    for (auto _ : state) {
        chat::Client client(std::make_shared<chat::HttpTransport>(http.url("")));
        auto arrivals = std::make_shared<Arrivals>();
        client.addListener(arrivals);
        if (!client.initializeSDKWithOptions("org#app").ok() || !client.login("alice", "secret").ok()) {
            state.SkipWithError("the first log-in failed");
            break;
        }
        fnd::RunLoop::main().runUntil([] { return false; }, seconds);
        state.counters["log-ins per minute"] = static_cast<double>(logIns.load()) * 60 / seconds;
        state.counters["polls per minute"] = static_cast<double>(polls.load()) * 60 / seconds;
        refusing = false;
        const auto healed = std::chrono::steady_clock::now();
        if (!fnd::RunLoop::main().runUntil([&] { return arrivals->arrived > 0; }, kHealingWaitSeconds)) {
            state.SkipWithError("nothing was received once the service kept its sessions");
            break;
        }
        state.counters["received again after (s)"] =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - healed).count();
    }
    fnd::Paths::setRoot("");
    std::filesystem::remove_all(folder);
}
BENCHMARK(SessionsRefusedAtOnce)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace
