#pragma once
#include <csignal>
#include <sys/resource.h>

#include "Foundation/Files.h"

// While alive, every write to a regular file in this process fails with
// EFBIG, as on a full disk, for any user, root included: the file-size limit
// (RLIMIT_FSIZE) is 0, and the signal a write past it raises is ignored as
// the application ignores it (fnd::treatFileSizeLimitAsFullDisk). Reads,
// pipes and memory are untouched. The limit and the signal's handling go
// back to what they were when the object ends.
//
//   { FullDisk full; store->insertMessage(message); }   // fails
class FullDisk {
public:
    FullDisk()
    {
        sigaction(SIGXFSZ, nullptr, &m_signal);
        getrlimit(RLIMIT_FSIZE, &m_limit);
        fnd::treatFileSizeLimitAsFullDisk();
        rlimit none = m_limit;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~FullDisk()
    {
        setrlimit(RLIMIT_FSIZE, &m_limit);
        sigaction(SIGXFSZ, &m_signal, nullptr);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    struct sigaction m_signal {};
    rlimit m_limit {};
};
