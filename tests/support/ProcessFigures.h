#pragma once
#include <ctime>
#include <fstream>
#include <string>

// Figures of this process for benchmarks: the calling thread's CPU time and
// the peak of resident memory, which can be reset between measured cases.
namespace processFigures {

inline double threadMilliseconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Starts the peak over from the memory resident now.
inline void resetPeakResident()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// A line "<field>: <kB> kB" of /proc/self/status, in MB.
inline double statusMegabytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0)
            return std::stod(line.substr(field.size() + 1)) / 1024;
    }
    return 0;
}

// The highest resident memory since the last reset (or the start), in MB.
inline double peakResidentMegabytes()
{
    return statusMegabytes("VmHWM");
}

// How far the peak of resident memory rose from this object's making on, in MB:
// the peak starts over when it is made.
class PeakGrowth {
public:
    PeakGrowth()
    {
        resetPeakResident();
        m_before = peakResidentMegabytes();
    }
    double megabytes() const { return peakResidentMegabytes() - m_before; }

private:
    double m_before = 0;
};

} // namespace processFigures
