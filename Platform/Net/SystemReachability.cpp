/*
 * Derives the status by scanning the sysfs interface folder at each call. Loopback and down
 * interfaces are skipped, a wireless one wins at once, and any other up interface counts as
 * mobile. The notifier keeps the last status seen and reports only a change on each repeating
 * timer tick.
 */
#include "Net/SystemReachability.h"

#include <filesystem>
#include <fstream>
#include <net/if.h>
#include "Foundation/Timer.h"

namespace net {

namespace {

std::string firstLine(const std::filesystem::path& file)
{
    std::ifstream stream(file);
    std::string line;
    std::getline(stream, line);
    return line;
}

// The interface's flags as sysfs writes them ("0x1003"); 0 when unreadable.
unsigned long interfaceFlags(const std::filesystem::path& interface)
{
    // stoul throws on an empty or non-hex line, which maps to 0: no flags, so not loopback, and
    // not up when the state is "unknown".
    try {
        return std::stoul(firstLine(interface / "flags"), nullptr, 16);
    } catch (const std::exception&) {
        return 0;
    }
}

// Virtual interfaces without a carrier (tunnels) report their state as
// "unknown"; for them the administrative up flag decides.
bool isUp(const std::filesystem::path& interface, unsigned long flags)
{
    std::string state = firstLine(interface / "operstate");
    return state == "up" || (state == "unknown" && (flags & IFF_UP));
}

} // namespace

SystemReachability::SystemReachability(std::string interfacesFolder, double pollSeconds)
    : m_interfacesFolder(std::move(interfacesFolder))
    , m_pollSeconds(pollSeconds)
{
}

SystemReachability::~SystemReachability()
{
    stopNotifier();
}

NetworkStatus SystemReachability::currentStatus()
{
    NetworkStatus status = NetworkStatus::NotReachable;
    std::error_code error;
    // With an error code, a missing folder iterates nothing and gives NotReachable instead of
    // throwing.
    for (const auto& entry : std::filesystem::directory_iterator(m_interfacesFolder, error)) {
        const std::filesystem::path& interface = entry.path();
        unsigned long flags = interfaceFlags(interface);
        if ((flags & IFF_LOOPBACK) || interface.filename() == "lo" || !isUp(interface, flags))
            continue;
        std::error_code ignored;
        if (std::filesystem::is_directory(interface / "wireless", ignored))
            return NetworkStatus::ReachableViaWiFi;
        // Not returned, so a wireless interface later in the listing still wins.
        status = NetworkStatus::ReachableViaWWAN;
    }
    return status;
}

void SystemReachability::startNotifier()
{
    if (m_timer)
        return;
    // The baseline taken here means the first tick reports only a real change.
    m_lastStatus = currentStatus();
    // Common mode, so that a change is noticed while the user scrolls.
    m_timer = fnd::Timer::schedule(m_pollSeconds, true, [this](fnd::Timer&) { poll(); }, fnd::RunLoop::Mode::Common);
}

void SystemReachability::stopNotifier()
{
    if (!m_timer)
        return;
    m_timer->invalidate();
    m_timer.reset();
}

void SystemReachability::poll()
{
    NetworkStatus status = currentStatus();
    if (status == m_lastStatus)
        return;
    m_lastStatus = status;
    // Last step, because the callback may release this object.
    notifyChange(status);
}

} // namespace net
