#pragma once
#include <optional>
#include <string>
#include <string_view>

// An absolute http or https address, as taken apart by parseUrl().
namespace net {

struct Url {
    std::string scheme; // "http" or "https", lower case
    std::string host;   // a name or address; an IPv6 literal keeps its brackets
    int port = 0;       // as written, else 80 or 443 by scheme
    std::string path;   // starts with "/"; "/" when the address has none
    std::string query;  // after "?", without it; empty when absent
    std::string fragment;
};

// Strict reading of an address that came from outside (a reply, a setting).
// Rejects other schemes, a missing host, user information, a port that is empty,
// zero, over 65535 or not digits, and any space, control character, non-ASCII
// byte, malformed %-escape or character RFC 3986 does not allow where it stands.
[[nodiscard]] std::optional<Url> parseUrl(std::string_view text);

// The address a page at `base` means by `reference` (a picture's "src"): an
// absolute address as it stands; "//host/…", "/path", "?query" and a relative
// path against `base`, with "." and ".." segments taken out as a browser does.
// Nullopt when the result is no valid address or `base` is none and is needed.
[[nodiscard]] std::optional<std::string> resolveUrl(std::string_view base, std::string_view reference);

} // namespace net
