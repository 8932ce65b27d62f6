#pragma once
#include <map>
#include <optional>
#include <string_view>

namespace net {

// The connections an HttpClient keeps open between exchanges, and how long
// each may still carry a request. A server closes a kept connection once it
// has lain idle for the server's keep-alive time; a request written to it at
// that moment meets the close, and a request that changes something is never
// sent again, so it would fail against a healthy server. A connection is
// therefore used again only while it has been idle for less than half the
// time-out its server stated ("Keep-Alive: timeout=N"), or kUnstatedSeconds
// when it stated none: well below the 5 s and more that common servers keep.
// An older one is shut down before the HTTP library may choose it; the
// library's own check before using a kept connection then finds it closed and
// opens a fresh one. Times are seconds on one monotonic clock. Main thread.
class IdleConnections {
public:
    static constexpr double kUnstatedSeconds = 2;

    // After an exchange ended on `socket` and its connection was kept, with
    // the time-out its reply stated.
    void becameIdle(int socket, std::optional<double> statedTimeoutSeconds, double now);
    // `socket` carries an exchange again, or was closed.
    void forget(int socket);
    // Shuts down every connection idle too long to be used again at `now`.
    void retireStale(double now);

    // How long a connection may lie idle and still be used.
    static double usableSeconds(std::optional<double> statedTimeoutSeconds);

private:
    // Socket to the moment it can no longer be used.
    std::map<int, double> m_usableUntil;
};

// The "timeout" a "Keep-Alive" header line states ("Keep-Alive: timeout=5,
// max=100"), in seconds; nullopt for any other line and for a missing,
// negative or unreadable value.
std::optional<double> statedKeepAliveSeconds(std::string_view headerLine);

} // namespace net
