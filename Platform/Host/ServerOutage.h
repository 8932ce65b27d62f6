#pragma once
#include "Host/Outcome.h"

// The API server going away and coming back, for tours that show what a
// person meets then. While it lasts, the application's API address
// (LANJING_API_BASE, which the messaging and push addresses follow unless
// they are set themselves) names a loopback port where nothing listens, so
// every request fails as against a server that is down, refused at once;
// its end puts the address back as it was.
namespace host {

class ServerOutage {
public:
    // A failure when an outage is already on.
    static Outcome begin();
    // A failure when no outage is on.
    static Outcome end();
    static bool isOn();
};

} // namespace host
