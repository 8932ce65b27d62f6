// Building and enciphering a typical request (the project query of a signed-in
// investor: stored user read, device parameters, escaping, DES, the form)
// against the platform cipher alone giving the same number of bytes.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Core/ZVUser.h"
#include "Core/personLog.h"
#include "Foundation/DesCipher.h"
#include "Foundation/Log.h"
#include "Net/Transport.h"
#include "platform/TestFolder.h"

namespace {

// Keeps the last form and never answers, so only the client's own work is timed.
class DroppingTransport final : public net::Transport {
public:
    void postForm(const std::string&, const std::vector<net::FormPart>& parts, Completion) override
    {
        lastV = parts.empty() ? std::string() : parts.front().data;
    }
    std::string lastV;
};

void sendProjectQuery()
{
    ZVUser::queryProjectWithType("1", "中文 a%b#", "", "", "", 1, {});
}

// Signs the demo investor in under a temporary data folder while alive.
struct SignedInInvestor {
    SignedInInvestor()
    {
        net::Transport::install(transport);
        personLog user;
        user.uid = "u1001";
        user.account = "13800000001";
        user.roleId = 1;
        user.checkStatus = 2;
        ZVUser::storePersonDetail(user);
    }
    ~SignedInInvestor() { net::Transport::install(nullptr); }

    fnd::LogCapture quiet {[](const std::string&) { }};
    TestFolder folder;
    std::shared_ptr<DroppingTransport> transport = std::make_shared<DroppingTransport>();
};

void ProjectQueryRequest(benchmark::State& state)
{
    SignedInInvestor investor;
    for (auto _ : state)
        sendProjectQuery();
    state.counters["cipherBytes"] = static_cast<double>(investor.transport->lastV.size() / 2);
}
BENCHMARK(ProjectQueryRequest);

void PlatformDESOfTheSameBytes(benchmark::State& state)
{
    size_t length = 0;
    {
        SignedInInvestor investor;
        sendProjectQuery();
        length = investor.transport->lastV.size() / 2;
    }
    // One byte short of whole blocks, so the filling completes the last block.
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
