// Main-queue throughput: tasks queued and run on the main thread, and tasks
// posted from another thread while the main loop waits for them.
#include <benchmark/benchmark.h>

#include <thread>

#include "Foundation/Clock.h"
#include "Foundation/RunLoop.h"

namespace {

// Each iteration queues `batch` tasks and then drains them, so the time covers both the queuing
// and the running; Arg(1) shows the fixed cost of one drain, and Arg(1000) the cost of each task.
void MainQueueAsyncThenDrain(benchmark::State& state)
{
    auto& loop = fnd::RunLoop::main();
    const int64_t batch = state.range(0);
    int64_t ran = 0;
    for (auto _ : state) {
        for (int64_t index = 0; index < batch; ++index)
            loop.async([&ran] { ++ran; });
        loop.drain();
    }
    benchmark::DoNotOptimize(ran);
    state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(MainQueueAsyncThenDrain)->Arg(1)->Arg(1000);

void PostFromAnotherThread(benchmark::State& state)
{
    fnd::Clock::install(nullptr);
    auto& loop = fnd::RunLoop::main();
    const int64_t batch = state.range(0);
    for (auto _ : state) {
        int64_t ran = 0;
        std::thread poster([&] {
            for (int64_t index = 0; index < batch; ++index)
                loop.postFromAnyThread([&ran] { ++ran; });
        });
        // Only tasks run on the main loop touch `ran`, so the predicate reads it on the same
        // thread; after 30 seconds `done` comes back false.
        const bool done = loop.runUntil([&] { return ran == batch; }, 30.0);
        // The join comes before any error is reported, so the poster thread is never destroyed
        // while still joinable.
        poster.join();
        if (!done)
            state.SkipWithError("posted tasks did not all run");
    }
    state.SetItemsProcessed(state.iterations() * batch);
}
// Real time, because the main thread mostly waits for the poster, and CPU time would leave that
// wait out.
BENCHMARK(PostFromAnotherThread)->Arg(10000)->UseRealTime();

} // namespace
