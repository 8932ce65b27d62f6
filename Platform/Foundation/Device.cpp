#include "Foundation/Device.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netpacket/packet.h>
#include <sys/utsname.h>

#include <algorithm>

#include "Foundation/Log.h"
#include "Foundation/Value.h"

namespace fnd {

namespace {

constexpr const char* kNoInterfaceText = "if_nametoindex failure";

std::string failure(const char* text)
{
    logf("Error: %s", text);
    return text;
}

} // namespace

std::string Device::systemVersion() { return "10.0"; }

std::string Device::model()
{
    utsname names {};
    if (uname(&names) != 0 || !*names.machine)
        return "unknown";
    return names.machine;
}

std::string Device::appShortVersion() { return LANJING_APP_VERSION; }

std::string Device::macAddressText()
{
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0)
        return failure(kNoInterfaceText);
    std::string text = macAddressText(interfaces);
    freeifaddrs(interfaces);
    return text;
}

std::string Device::macAddressText(const ifaddrs* interfaces)
{
    // An interface that is up is the one the device is reached through; a
    // down one is taken only when no interface that is up has an address.
    for (bool mustBeUp : {true, false}) {
        for (const ifaddrs* entry = interfaces; entry; entry = entry->ifa_next) {
            if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_PACKET || (entry->ifa_flags & IFF_LOOPBACK))
                continue;
            if (mustBeUp && !(entry->ifa_flags & IFF_UP))
                continue;
            const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
            const unsigned char* bytes = link->sll_addr;
            // Tunnels and dummy devices report an all-zero address; that is no address.
            if (link->sll_halen != 6 || std::all_of(bytes, bytes + 6, [](unsigned char b) { return b == 0; }))
                continue;
            return format("%02x:%02x:%02x:%02x:%02x:%02x", bytes[0], bytes[1], bytes[2], bytes[3], bytes[4],
                          bytes[5]);
        }
    }
    return failure(kNoInterfaceText);
}

} // namespace fnd
