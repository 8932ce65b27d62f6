#pragma once
#include <cstddef>
#include <optional>
#include <string>

// Whole-file reading and crash-safe whole-file writing. What the application
// stores is its owner's alone: writeFileAtomically's files are made 0600 (as
// mkostemp makes them), and the private files below are 0600 whatever the
// umask, an earlier wider mode narrowed.
namespace fnd {

struct FileRead {
    std::optional<std::string> contents; // nullopt when the file could not be read
    int error = 0;                        // errno of the failure (ENOENT: no such file)
    std::string problem;                  // why it was not read, for a log line; empty when read
};

struct FileWrite {
    bool ok = false;
    std::string error; // the failing step and its cause, when not ok
};

// Reads any file whole, following links and waiting on whatever the path names.
// For files the application stored itself, use readStoredFile().
[[nodiscard]] FileRead readWholeFile(const std::string& path);

// Reads a file the application stored itself, and only when it still is one:
// a regular file of at most `maxBytes`. Anything else comes back without
// contents, for the caller to set aside as damaged:
//   a symbolic link (error ELOOP): our writes rename a regular file into place
//     and never make one, and the next write would replace it anyway; a
//     dangling link is refused the same way rather than read as absent;
//   a folder (EISDIR), a FIFO, device or socket (EINVAL): the open does not
//     wait for a FIFO's writer, and nothing is read from them;
//   a file over `maxBytes` (EFBIG): what the application stores is small, so
//     a big one is damage, and reading it would only cost memory and time.
// At most maxBytes + 1 bytes are ever read, so a file that grows while it is
// read is refused too. A missing file gives ENOENT, the one failure that is
// not damage. Only the last part of `path` must not be a link: the data folder
// itself may be one.
[[nodiscard]] FileRead readStoredFile(const std::string& path, size_t maxBytes);

// Replaces `path` with `contents` so that a crash at any moment leaves either
// the old file or the new one, never a mix: the text goes to a temporary file
// in the same folder ("<path>.tmp-XXXXXX"), is flushed to disk, renamed over
// `path`, and the folder entry is flushed too. A failed write leaves the old
// file and no temporary; only a process killed mid-write leaves one behind.
[[nodiscard]] FileWrite writeFileAtomically(const std::string& path, const std::string& contents);

// Appends `text` to `path`, making the file when absent; the file is private
// (0600) afterwards, whatever the umask and whatever mode an earlier version
// left it with. A link at `path` is not followed (ELOOP): the write fails.
[[nodiscard]] FileWrite appendToPrivateFile(const std::string& path, const std::string& text);

enum class IfAbsent { Create, Leave };
// Makes the regular file at `path` private (0600) for a program that then
// opens it itself (SQLite, which gives the files it makes beside a database
// the database's mode). An absent file is made empty, or left absent (ok).
// Fails on a link (ELOOP) and on whatever is not a regular file.
[[nodiscard]] FileWrite makePrivateFile(const std::string& path, IfAbsent ifAbsent);

// A write past the process's file-size limit (RLIMIT_FSIZE) would end the
// process with SIGXFSZ; from this call on it fails with EFBIG instead, which
// every writer here handles as a full disk. Called once at start-up.
void treatFileSizeLimitAsFullDisk();

} // namespace fnd
