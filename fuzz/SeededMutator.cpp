// Runs the fuzz target where libFuzzer is not available (no clang): every seed
// as it is, then random mutations of the seeds from a fixed seed, so a run is
// the same each time, until the number of runs or the seconds are spent.
//
//   reply_fuzzer [-runs=N] [-max_total_time=S] SEED_DIR...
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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// Pieces of JSON a mutation splices in, so mutants stay near the shape of a reply.
const std::vector<std::string> kTokens = {
    "{", "}", "[", "]", "\"", ",", ":", "null", "true", "false", "0", "-1", "1e308", "18446744073709551616",
    "\"retCode\":", "\"msg\":", "\"data\":", "\"user\":", "{\"b\":2}", "\\u0000", "\\ud83d", "\xff", "投",
};

void runOne(const std::string& input)
{
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

std::string mutated(const std::vector<std::string>& seeds, std::mt19937& random)
{
    auto pick = [&random](size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(random); };
    std::string input = seeds[pick(seeds.size())];
    for (size_t step = 0, steps = 1 + pick(8); step < steps; ++step) {
        size_t at = input.empty() ? 0 : pick(input.size() + 1);
        switch (pick(5)) {
        case 0: // flip a byte
            if (!input.empty())
                input[std::min(at, input.size() - 1)] ^= static_cast<char>(1 + pick(255));
            break;
        case 1: // drop a run of bytes
            input.erase(std::min(at, input.size()), pick(16) + 1);
            break;
        case 2: // splice in a token
            input.insert(std::min(at, input.size()), kTokens[pick(kTokens.size())]);
            break;
        case 3: { // repeat a run, up to nesting and long texts
            size_t length = std::min<size_t>(pick(32) + 1, input.size() - std::min(at, input.size()));
            std::string run = input.substr(std::min(at, input.size()), length);
            for (size_t times = pick(64); times > 0; --times)
                input.insert(std::min(at, input.size()), run);
            break;
        }
        default: { // splice in part of another seed
            const std::string& other = seeds[pick(seeds.size())];
            if (!other.empty())
                input.insert(std::min(at, input.size()), other.substr(pick(other.size())));
        }
        }
    }
    return input;
}

} // namespace

int main(int argc, char** argv)
{
    long runs = 100000;
    double seconds = 10;
    std::vector<std::string> seeds;
    for (int index = 1; index < argc; ++index) {
        std::string_view argument = argv[index];
        if (argument.starts_with("-runs=")) {
            runs = std::atol(argv[index] + 6);
        } else if (argument.starts_with("-max_total_time=")) {
            seconds = std::atof(argv[index] + 16);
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
        runOne(mutated(seeds, random));
    std::printf("reply fuzzing: %zu seeds, %ld mutants\n", seeds.size(), done);
    return 0;
}
