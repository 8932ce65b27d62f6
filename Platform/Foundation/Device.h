#pragma once
#include <string>

struct ifaddrs;

// What the application learns about the machine it runs on. These values go
// into every request's device parameters.
namespace fnd {

class Device {
public:
    // This platform's version. Reported as "10.0" so that the application's
    // "version >= 7/8" branches take their modern path.
    static std::string systemVersion();
    // A neutral name of this machine's hardware (its architecture, as uname
    // reports it).
    static std::string model();
    // The application's short version ("1.0"), fixed at build time.
    static std::string appShortVersion();

    // The link-level address of the first non-loopback interface that has one,
    // preferring interfaces that are up, as "%02x:%02x:%02x:%02x:%02x:%02x";
    // when there is none, the failure text "if_nametoindex failure", which is
    // also logged as "Error: <text>".
    static std::string macAddressText();
    // The same, read from a given interface list (getifaddrs' form).
    static std::string macAddressText(const ifaddrs* interfaces);
};

} // namespace fnd
