#pragma once
#include <string>

// Why the application's writes under a folder fail, in the terms the person
// is told: the file system there takes no writes at all (mounted read-only,
// not the process's to write, a file where the folder belongs), or it would
// but has no room (a full disk, a quota, the process's file-size limit).
namespace fnd {

enum class WriteFailure { NoRoom, NotWritable };

// Judged from the nearest part of `path` that exists: a folder the process
// may write to means no room; anything else, not writable. Any thread.
WriteFailure writeFailureUnder(const std::string& path);

} // namespace fnd
