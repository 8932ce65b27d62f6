/*
 * Reads the command line in name and value pairs into Options. It starts from a demo file under
 * the source folder and a port of -1, so a missing --port is caught after the loop. Any error
 * returns nullopt with a problem text.
 */
#include "Options.h"

#include <charconv>
#include <string_view>

std::optional<Options> parseOptions(int argc, char** argv, std::string& problem)
{
    Options options;
    options.dataPath = LANJING_SOURCE_DIR "/StandIn/data/demo.json";
    for (int i = 1; i < argc; ++i) {
        std::string_view name = argv[i];
        // Every name needs a following value, so a lone trailing name is reported as missing a
        // value even when the name itself is unknown.
        if (i + 1 >= argc) {
            problem = "missing value after " + std::string(name);
            return std::nullopt;
        }
        std::string_view value = argv[++i];
        if (name == "--port") {
            // The whole value must be the number. "80x" stops from_chars before the end and is
            // refused. A repeated option's later value wins.
            auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), options.port);
            if (error != std::errc() || end != value.data() + value.size() || options.port < 0 || options.port > 65535) {
                problem = "--port takes a number from 0 to 65535";
                return std::nullopt;
            }
        } else if (name == "--data") {
            options.dataPath = value;
        } else if (name == "--log") {
            options.logPath = value;
        } else {
            problem = "unknown option " + std::string(name);
            return std::nullopt;
        }
    }
    if (options.port < 0) {
        problem = "--port is required";
        return std::nullopt;
    }
    return options;
}
