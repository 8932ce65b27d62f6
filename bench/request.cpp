// Building and enciphering a typical request (the project query of a signed-in
// investor: stored user read, device parameters, escaping, DES, the form)
// against nettle's raw DES over the same number of bytes.
#include <benchmark/benchmark.h>

#include <memory>
#include <nettle/des.h>
#include <string>
#include <vector>

#include "Core/ZVUser.h"
#include "Core/personLog.h"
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

void RawDESOfTheSameBytes(benchmark::State& state)
{
    size_t length = 0;
    {
        SignedInInvestor investor;
        sendProjectQuery();
        length = investor.transport->lastV.size() / 2;
    }
    des_ctx context;
    const uint8_t key[DES_KEY_SIZE] = {'k', 'i', 'r', 'o', '$', 'f', 'e', 'b'};
    des_set_key(&context, key);
    std::vector<uint8_t> plain(length, 'a');
    std::vector<uint8_t> cipher(length);
    for (auto _ : state) {
        des_encrypt(&context, length, cipher.data(), plain.data());
        benchmark::DoNotOptimize(cipher.data());
        benchmark::ClobberMemory();
    }
    state.counters["cipherBytes"] = static_cast<double>(length);
}
BENCHMARK(RawDESOfTheSameBytes);

} // namespace
