// Runs the fuzz target where libFuzzer is not available (no clang): every seed
// as it is, then random mutations of the seeds from a fixed seed (Mutation.h),
// splicing in the tokens of the dictionary when one is given, so a run is the
// same each time, until the number of runs or the seconds are spent.
//
//   FUZZER [-runs=N] [-max_total_time=S] [-dict=FILE] SEED_DIR...
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>
#include "Mutation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// Pieces of JSON a mutation splices in without a dictionary, so mutants stay
// near the shape of a reply.
const std::vector<std::string> kJsonTokens = {
    "{", "}", "[", "]", "\"", ",", ":", "null", "true", "false", "0", "-1", "1e308", "18446744073709551616",
    "\"retCode\":", "\"msg\":", "\"data\":", "\"user\":", "{\"b\":2}", "\\u0000", "\\ud83d", "\xff", "投",
};

void runOne(const std::string& input)
{
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

} // namespace

int main(int argc, char** argv)
{
    long runs = 100000;
    double seconds = 10;
    std::vector<std::string> seeds;
    std::vector<std::string> tokens = kJsonTokens;
    for (int index = 1; index < argc; ++index) {
        std::string_view argument = argv[index];
        if (argument.starts_with("-runs=")) {
            runs = std::atol(argv[index] + 6);
        } else if (argument.starts_with("-max_total_time=")) {
            seconds = std::atof(argv[index] + 16);
        } else if (argument.starts_with("-dict=")) {
            std::vector<std::string> read = dictionaryTokens(argv[index] + 6);
            if (!read.empty())
                tokens = std::move(read);
        } else if (std::filesystem::is_directory(argument)) {
            for (const auto& file : std::filesystem::directory_iterator(argument)) {
                std::ifstream in(file.path(), std::ios::binary);
                seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            }
        }
    }
    if (seeds.empty())
        seeds.emplace_back("{}");
    for (const std::string& seed : seeds)
        runOne(seed);

    std::mt19937 random(1);
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    long done = 0;
    for (; done < runs && std::chrono::steady_clock::now() < end; ++done)
        runOne(mutatedInput(seeds, tokens, random));
    std::printf("fuzzing: %zu seeds, %ld mutants\n", seeds.size(), done);
    return 0;
}
