// The main thread's share of a reply: from the transport's answer to the
// reply block, a page of 10 project rows beside a page of 10,000, in one run:
//
//   build/bench_replies
//
// mainThreadMs is the figure: the CPU time the main thread spends per reply
// (the body is parsed on a background queue; the wall time includes waiting
// for it). The reply block only counts the rows.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Core/ZVUser.h"
#include "Foundation/Log.h"
#include "Foundation/RunLoop.h"
#include "Net/Transport.h"
#include "platform/TestFolder.h"
#include "support/ProcessFigures.h"

namespace {

std::string pageOfProjects(long rows)
{
    std::string body = R"({"retCode":1,"msg":"成功","data":{"projects":[)";
    for (long row = 0; row < rows; ++row) {
        body += (row ? "," : "");
        body += R"({"id":"p)" + std::to_string(row) +
                R"(","name":"云栖智算","introduce":"面向中小企业的算力调度平台，按需分配，按量计费",)"
                R"("city":"杭州","raund":"A轮","amount":"3000","readNum":1863,"imageList":"http://127.0.0.1:9/p.png"})";
    }
    return body + R"(]},"page":{"totalCount":)" + std::to_string(rows) + R"(,"lastPage":true}})";
}

// Answers every request with one body, on the main queue as the HTTP one does.
class PageTransport final : public net::Transport {
public:
    explicit PageTransport(std::string body) : m_body(std::move(body)) {}
    void postForm(const std::string&, const std::vector<net::FormPart>&, Completion completion) override
    {
        fnd::RunLoop::main().async([this, completion = std::move(completion)] {
            completion(net::HttpResult::fromStatus(200, m_body));
        });
    }

private:
    std::string m_body;
};

void ReplyOfRows(benchmark::State& state)
{
    fnd::LogCapture quiet{[](const std::string&) {}};
    TestFolder folder;
    net::Transport::install(std::make_shared<PageTransport>(pageOfProjects(state.range(0))));
    double mainMilliseconds = 0;
    size_t rows = 0;
    for (auto _ : state) {
        bool replied = false;
        const double start = processFigures::threadMilliseconds();
        ZVUser::queryProjectWithType("1", "", "", "", "", 1, [&](const fnd::Value& reply) {
            rows = fnd::at(reply, "data", "projects").size();
            replied = true;
        });
        fnd::RunLoop::main().runUntil([&replied] { return replied; }, 30);
        mainMilliseconds += processFigures::threadMilliseconds() - start;
    }
    net::Transport::install(nullptr);
    state.counters["mainThreadMs"] = mainMilliseconds / static_cast<double>(state.iterations());
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(ReplyOfRows)->Arg(10)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
