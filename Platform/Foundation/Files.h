#pragma once
#include <optional>
#include <string>

// Whole-file reading and crash-safe whole-file writing.
namespace fnd {

struct FileRead {
    std::optional<std::string> contents; // nullopt when the file could not be read
    int error = 0;                        // errno of the failure (ENOENT: no such file)
};

struct FileWrite {
    bool ok = false;
    std::string error; // the failing step and its cause, when not ok
};

[[nodiscard]] FileRead readWholeFile(const std::string& path);

// Replaces `path` with `contents` so that a crash at any moment leaves either
// the old file or the new one, never a mix: the text goes to a temporary file
// in the same folder ("<path>.tmp-XXXXXX"), is flushed to disk, renamed over
// `path`, and the folder entry is flushed too. A failed write leaves the old
// file and no temporary; only a process killed mid-write leaves one behind.
[[nodiscard]] FileWrite writeFileAtomically(const std::string& path, const std::string& contents);

} // namespace fnd
