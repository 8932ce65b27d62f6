#pragma once
#include <optional>
#include <string>

// standin-server --port N [--data FILE] [--log FILE]
struct Options {
    int port = -1;             // 0 picks a free port
    std::string dataPath;      // the demo file; its folder also holds pages/ and files/
    std::string logPath;       // empty: no request log
};

// nullopt with `problem` set when the arguments are wrong or --port is missing.
[[nodiscard]] std::optional<Options> parseOptions(int argc, char** argv, std::string& problem);
