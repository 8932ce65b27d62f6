#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include "Profile/CacheFolder.h"
#include "harness/SmokeRun.h"

// The cache folder that settings measures and empties, holding 100,000 small
// files in a hundred folders as years of downloaded pictures would: the walk
// that measuring and clearing each take, which runs off the main thread when
// clearing (the main thread waits for neither). A smoke run fills ten
// folders of a hundred files: it checks the walks, which on a busy disk a
// hundred thousand files would make minutes long.
namespace {

const int kFolders = isSmokeRun() ? 10 : 100;
const int kFilesPerFolder = isSmokeRun() ? 100 : 1000;

std::string temporaryFolder()
{
    std::string pattern = std::filesystem::temp_directory_path().string() + "/lanjing-bench-cache-XXXXXX";
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

void fill(const std::string& folder)
{
    for (int sub = 0; sub < kFolders; ++sub) {
        const std::string path = folder + "/" + std::to_string(sub);
        std::filesystem::create_directories(path);
        for (int file = 0; file < kFilesPerFolder; ++file)
            std::ofstream(path + "/" + std::to_string(file) + ".png") << "picture";
    }
}

struct FilledCacheFolder {
    FilledCacheFolder() { CacheFolder::setPath(folder); }
    ~FilledCacheFolder()
    {
        CacheFolder::setPath("");
        std::filesystem::remove_all(folder);
    }
    std::string folder = temporaryFolder();
};

void MeasureCacheFolder(benchmark::State& state)
{
    FilledCacheFolder cache;
    fill(cache.folder);
    for (auto _ : state)
        benchmark::DoNotOptimize(CacheFolder::sizeInMegabytes());
}
BENCHMARK(MeasureCacheFolder)->Unit(benchmark::kMillisecond)->Apply(fixedCounts<3>);

void ClearCacheFolder(benchmark::State& state)
{
    FilledCacheFolder cache;
    for (auto _ : state) {
        state.PauseTiming();
        fill(cache.folder);
        state.ResumeTiming();
        benchmark::DoNotOptimize(CacheFolder::clear());
    }
}
BENCHMARK(ClearCacheFolder)->Unit(benchmark::kMillisecond)->Apply(fixedCounts<2>);

} // namespace
