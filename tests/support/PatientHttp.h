#pragma once
#include <ctime>
#include <httplib.h>
#include "support/Patience.h"

// Gives a cpp-httplib client to a server on this machine the waits of
// Patience.h instead of the library's five seconds, which a large body or a
// sanitizer build's server can outlast on a busy machine.
inline void waitPatiently(httplib::Client& client)
{
    const auto seconds = static_cast<time_t>(patience::seconds(60));
    client.set_connection_timeout(seconds);
    client.set_read_timeout(seconds);
    client.set_write_timeout(seconds);
}
