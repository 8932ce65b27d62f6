// Building and enciphering a typical request (the project query of a signed-in
// investor: stored user, device parameters, escaping, DES, the form, the
// request's time-out) against its limit, the platform cipher alone over the
// same number of bytes, in one run:
//
//   build/bench_request
//
// ProjectQueryRequest / PlatformDESOfTheSameBytes is the figure. The transport
// answers at once with an empty body, so each request settles and gives back
// its time-out timer as it would on a real reply; the empty reply is parsed
// on the main loop (background queues run inline here) and drained each time.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Core/ZVUser.h"
#include "Core/personLog.h"
#include "Foundation/DesCipher.h"
#include "Foundation/DispatchQueue.h"
#include "Foundation/Log.h"
#include "Foundation/RunLoop.h"
#include "Net/Transport.h"
#include "platform/TestFolder.h"

namespace {

// Keeps the last "v" and answers every request at once.
class AnsweringTransport final : public net::Transport {
public:
    void postForm(const std::string&, const std::vector<net::FormPart>& parts, Completion completion) override
    {
        lastV = parts.empty() ? std::string() : parts.front().data;
        completion(net::HttpResult::fromStatus(200, std::string()));
    }
    std::string lastV;
};

void sendProjectQuery()
{
    ZVUser::queryProjectWithType("1", "中文 a%b#", "", "", "", 1, {});
    fnd::RunLoop::main().drain();
}

// Signs the demo investor in under a temporary data folder while alive.
struct SignedInInvestor {
    SignedInInvestor()
    {
        fnd::DispatchQueue::setRunsInline(true);
        net::Transport::install(transport);
        personLog user;
        user.uid = "u1001";
        user.account = "13800000001";
        user.roleId = 1;
        user.checkStatus = 2;
        ZVUser::storePersonDetail(user);
    }
    ~SignedInInvestor()
    {
        net::Transport::install(nullptr);
        fnd::DispatchQueue::setRunsInline(false);
    }

    fnd::LogCapture quiet {[](const std::string&) { }};
    TestFolder folder;
    std::shared_ptr<AnsweringTransport> transport = std::make_shared<AnsweringTransport>();
};

size_t cipherBytesOfProjectQuery()
{
    SignedInInvestor investor;
    sendProjectQuery();
    return investor.transport->lastV.size() / 2;
}

void ProjectQueryRequest(benchmark::State& state)
{
    SignedInInvestor investor;
    for (auto _ : state)
        sendProjectQuery();
    state.counters["cipherBytes"] = static_cast<double>(investor.transport->lastV.size() / 2);
}
BENCHMARK(ProjectQueryRequest);

// The limit: DES alone, one byte short of the request's whole blocks, so the
// filling completes the last block and the cipher text has the same length.
void PlatformDESOfTheSameBytes(benchmark::State& state)
{
    const size_t length = cipherBytesOfProjectQuery();
    const fnd::DesCipher::Bytes plain(length - 1, 'a');
    for (auto _ : state) {
        auto cipher = fnd::DesCipher::encrypt(plain, "kiro$feb");
        benchmark::DoNotOptimize(cipher);
        benchmark::ClobberMemory();
    }
    state.counters["cipherBytes"] = static_cast<double>(length);
}
BENCHMARK(PlatformDESOfTheSameBytes);

} // namespace
