// What a huge reply costs the application: an API reply and a push poll reply
// of 16 MB, 100 MB and 1 GB, streamed by a local server without a stated
// length, through the real HTTP client, the API request path and the push
// channel, one case at a time:
//
//   build/bench_hugereplies
//
// Figures: mainThreadMs, the main thread's CPU time from the request to its
// end (reply or failure); longestTurnMs, the longest single turn of the main
// loop meanwhile (what freezes a frame); peakMB, the process's peak resident
// memory during the case; failed, 1 when the reply was refused.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "Core/NetworkRequest.h"
#include "Foundation/Log.h"
#include "Foundation/RunLoop.h"
#include "Services/PushChannel.h"
#include "platform/HttpTestServer.h"
#include "platform/TestFolder.h"
#include "support/ProcessFigures.h"

namespace {

constexpr size_t kMegabyte = 1 << 20;
constexpr double kCaseSeconds = 600;

// Serves the API's dispatcher and the push poll, each answering with a reply
// of the size asked for; a later poll gets no messages.
class HugeReplyServer {
public:
    HugeReplyServer()
    {
        m_server.server().Post("/mainDispatcher/dispatcher.htm", [this](const httplib::Request&,
                                                                         httplib::Response& response) {
            streamReply(response, m_size, R"({"retCode":1,"msg":")", R"("})");
        });
        m_server.server().Post("/push/poll.json", [this](const httplib::Request& request, httplib::Response& response) {
            if (request.body.find("\"after\":0") == std::string::npos) {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                response.set_content(R"({"ok":true,"messages":[]})", "application/json");
                return;
            }
            streamReply(response, m_size, R"({"ok":true,"messages":[{"seq":1,"message":{"content":")", R"("}}]})");
        });
        m_server.start();
    }

    void setSize(size_t size) { m_size = size; }
    std::string base() const { return m_server.url(""); }

private:
    HttpTestServer m_server;
    std::atomic<size_t> m_size{0};
};

HugeReplyServer& server()
{
    static HugeReplyServer shared;
    return shared;
}

// The main thread's CPU time from its making on, and its longest loop turn.
class MainThreadWatch {
public:
    MainThreadWatch()
    {
        m_observer = fnd::RunLoop::main().addTurnObserver([this] {
            const double now = processFigures::threadMilliseconds();
            m_longestTurn = std::max(m_longestTurn, now - m_lastTurn);
            m_lastTurn = now;
        });
    }
    ~MainThreadWatch() { fnd::RunLoop::main().removeTurnObserver(m_observer); }

    void report(benchmark::State& state, bool failed) const
    {
        const double now = processFigures::threadMilliseconds();
        state.counters["mainThreadMs"] = now - m_start;
        state.counters["longestTurnMs"] = std::max(m_longestTurn, now - m_lastTurn);
        state.counters["peakMB"] = processFigures::peakResidentMegabytes();
        state.counters["failed"] = failed ? 1 : 0;
    }

private:
    double m_start = processFigures::threadMilliseconds();
    double m_lastTurn = m_start;
    double m_longestTurn = 0;
    fnd::RunLoop::ObserverId m_observer = 0;
};

void ApiReply(benchmark::State& state)
{
    fnd::LogCapture quiet{[](const std::string&) {}};
    TestFolder folder;
    setenv("LANJING_API_BASE", server().base().c_str(), 1);
    NetworkRequest::setRequestTimeout(kCaseSeconds);
    server().setSize(static_cast<size_t>(state.range(0)) * kMegabyte);
    for (auto _ : state) {
        processFigures::resetPeakResident();
        MainThreadWatch watch;
        std::optional<RequestOutcome> outcome;
        NetworkRequest::PostRequestWithUrlString(
            "/project/query.json", fnd::Value::object(),
            replyBlock([](const fnd::Value&) {}, [&outcome](RequestOutcome settled) { outcome = settled; }), {});
        fnd::RunLoop::main().runUntil([&outcome] { return outcome.has_value(); }, kCaseSeconds);
        watch.report(state, outcome != RequestOutcome::Replied);
    }
}
BENCHMARK(ApiReply)->Arg(16)->Arg(100)->Arg(1024)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void PushReply(benchmark::State& state)
{
    std::atomic<bool> failed{false};
    fnd::LogCapture watchFailures{[&failed](const std::string& line) {
        if (line.find("trying again") != std::string::npos)
            failed = true;
    }};
    server().setSize(static_cast<size_t>(state.range(0)) * kMegabyte);
    for (auto _ : state) {
        processFigures::resetPeakResident();
        MainThreadWatch watch;
        bool delivered = false;
        {
            svc::HttpPushChannel channel(server().base());
            channel.start("bench", [&delivered](const fnd::Value&) { delivered = true; });
            fnd::RunLoop::main().runUntil([&] { return delivered || failed; }, kCaseSeconds);
        }
        watch.report(state, !delivered);
    }
}
BENCHMARK(PushReply)->Arg(16)->Arg(100)->Arg(1024)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
