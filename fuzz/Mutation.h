#pragma once
// Inputs made from seeds by small random edits, for the seeded mutator
// (where libFuzzer is not available) and the fuzzers' long runs: a byte
// flipped, a run dropped, a token spliced in, a run repeated (up to deep
// nesting and long texts), part of another seed spliced in.
#include <algorithm>
#include <fstream>
#include <random>
#include <string>
#include <vector>

inline std::string mutatedInput(const std::vector<std::string>& seeds, const std::vector<std::string>& tokens,
                                std::mt19937& random)
{
    auto pick = [&random](size_t count) { return std::uniform_int_distribution<size_t>(0, count - 1)(random); };
    std::string input = seeds[pick(seeds.size())];
    for (size_t step = 0, steps = 1 + pick(8); step < steps; ++step) {
        size_t at = std::min(input.empty() ? 0 : pick(input.size() + 1), input.size());
        switch (pick(5)) {
        case 0: // flip a byte
            if (!input.empty())
                input[std::min(at, input.size() - 1)] ^= static_cast<char>(1 + pick(255));
            break;
        case 1: // drop a run of bytes
            input.erase(at, pick(16) + 1);
            break;
        case 2: // splice in a token
            input.insert(at, tokens[pick(tokens.size())]);
            break;
        case 3: { // repeat a run, up to nesting and long texts
            const std::string run = input.substr(at, std::min<size_t>(pick(32) + 1, input.size() - at));
            for (size_t times = pick(64); times > 0; --times)
                input.insert(at, run);
            break;
        }
        default: { // splice in part of another seed
            const std::string& other = seeds[pick(seeds.size())];
            if (!other.empty())
                input.insert(at, other.substr(pick(other.size())));
        }
        }
    }
    return input;
}

// The tokens of a libFuzzer dictionary: one quoted text a line, named or not
// (`"<p>"`, `tag="<p>"`), with \\, \" and \xNN escapes; '#' starts a comment.
inline std::vector<std::string> dictionaryTokens(const std::string& path)
{
    std::vector<std::string> tokens;
    std::ifstream file(path);
    const auto hex = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    for (std::string line; std::getline(file, line);) {
        const size_t open = line.find('"');
        const size_t close = line.rfind('"');
        if (line.starts_with("#") || open == std::string::npos || close <= open)
            continue;
        std::string token;
        for (size_t at = open + 1; at < close; ++at) {
            if (line[at] != '\\' || at + 1 >= close) {
                token += line[at];
            } else if (line[at + 1] == 'x' && at + 3 < close) {
                token += static_cast<char>(hex(line[at + 2]) * 16 + hex(line[at + 3]));
                at += 3;
            } else {
                token += line[++at];
            }
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}
