#pragma once
#include <cstdint>
#include <string>

// The application's data folder and its standard sub-folders:
//   root                $LANJING_HOME, or ~/.local/share/lanjing
//   Documents/          files the user keeps (downloaded business plans)
//   Library/Caches/     what cache clearing empties
//   Library/Preferences/ the user defaults file
//   Library/Chat/       the messaging store
// Each folder is created when first asked for. Safe to call from any thread.
namespace fnd {

class Paths {
public:
    static std::string root();
    static std::string documents();
    static std::string caches();
    static std::string preferences();
    static std::string chat();

    // The folder holding one folder per subsystem with its pictures and
    // interface files: $LANJING_RESOURCES, or the source tree's Source/.
    static std::string resources();

    // Points every folder at `path` (tests use a temporary folder); the empty
    // text goes back to the environment's choice.
    static void setRoot(const std::string& path);
    // Changes with every setRoot(), so what was read from the old folder can
    // tell it is out of date without building a path.
    static uint64_t rootGeneration();
};

} // namespace fnd
