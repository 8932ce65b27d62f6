/*
 * Parses and resolves web addresses by hand, accepting only http and https. parseUrl splits the
 * scheme, authority and tail, checks each part's characters, and fills in the scheme's port when
 * none is given. resolveUrl turns a reference into an absolute address against a base page,
 * merging paths and removing dot segments. It then runs the result through parseUrl again, so
 * anything it returns also parses.
 */
#include "Net/Url.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "Foundation/Hex.h"

namespace net {

namespace {

bool isAlphanumeric(char character)
{
    auto byte = static_cast<unsigned char>(character);
    // Bytes from 0x80 up are never counted as letters, whatever the locale says.
    return byte < 0x80 && std::isalnum(byte) != 0;
}

// RFC 3986 "unreserved": what a host name may hold.
bool isUnreserved(char character)
{
    return isAlphanumeric(character) || character == '-' || character == '.' || character == '_'
        || character == '~';
}

// What a path, query or fragment may hold besides %-escapes: pchar, "/" and "?".
bool isAllowedAfterHost(char character)
{
    static constexpr std::string_view kOthers = "!$&'()*+,;=:@/?";
    return isUnreserved(character) || kOthers.find(character) != std::string_view::npos;
}

// Checks the characters of a path, query or fragment, %-escapes included.
bool isValidTail(std::string_view text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        // Example: "%4G" fails on its second digit, and a "%" within the last two characters fails
        // for want of room.
        if (text[i] == '%') {
            if (i + 2 >= text.size() || !fnd::hexDigitValue(text[i + 1]) || !fnd::hexDigitValue(text[i + 2]))
                return false;
            i += 2;
        } else if (!isAllowedAfterHost(text[i])) {
            return false;
        }
    }
    return true;
}

bool isValidHost(std::string_view host)
{
    if (host.empty())
        return false;
    // A bracketed literal is checked only for hex digits, colons and dots inside the brackets,
    // with at least one character there.
    if (host.front() == '[') {
        if (host.size() < 3 || host.back() != ']')
            return false;
        for (char character : host.substr(1, host.size() - 2)) {
            if (!fnd::hexDigitValue(character) && character != ':' && character != '.')
                return false;
        }
        return true;
    }
    for (char character : host) {
        if (!isUnreserved(character))
            return false;
    }
    return true;
}

std::optional<int> parsePort(std::string_view text)
{
    // Five digits at most, so the sum cannot overflow before the range check; "0" and "70000" are
    // refused.
    if (text.empty() || text.size() > 5)
        return std::nullopt;
    int port = 0;
    for (char character : text) {
        if (character < '0' || character > '9')
            return std::nullopt;
        port = port * 10 + (character - '0');
    }
    if (port < 1 || port > 65535)
        return std::nullopt;
    return port;
}

// The text before the first `separator` and the text after it ("" when absent).
std::pair<std::string_view, std::string_view> splitAt(std::string_view text, char separator)
{
    size_t position = text.find(separator);
    if (position == std::string_view::npos)
        return {text, {}};
    return {text.substr(0, position), text.substr(position + 1)};
}

std::string lowerCase(std::string_view text)
{
    std::string lowered(text);
    for (char& character : lowered)
        character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    return lowered;
}

// Whether `reference` starts with a scheme ("http:", "mailto:"), which makes it absolute.
bool hasScheme(std::string_view reference)
{
    const size_t colon = reference.find(':');
    // A colon after the first "/", "?" or "#" belongs to a path, so "a/b:c" is relative; a leading
    // colon is no scheme.
    if (colon == 0 || colon == std::string_view::npos || colon > reference.find_first_of("/?#"))
        return false;
    return std::all_of(reference.begin(), reference.begin() + static_cast<long>(colon), [](char character) {
        return isAlphanumeric(character) || character == '+' || character == '-' || character == '.';
    });
}

// "scheme://host", with the port when it is not the scheme's own.
std::string origin(const Url& url)
{
    const int defaultPort = url.scheme == "https" ? 443 : 80;
    return url.scheme + "://" + url.host + (url.port == defaultPort ? "" : ":" + std::to_string(url.port));
}

// RFC 3986's removal of dot segments from an absolute path.
std::string withoutDotSegments(std::string_view path)
{
    std::vector<std::string_view> kept;
    // Starts at 1, past the leading "/" that every merged path has.
    size_t start = 1;
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string_view segment = path.substr(start, end - start);
        const bool last = end == path.size();
        // Example: "/a/b/../c" keeps a and then c, giving "/a/c"; a ".." at the top is dropped, so
        // "/../x" gives "/x".
        if (segment == "..") {
            if (!kept.empty())
                kept.pop_back();
        } else if (segment != ".") {
            kept.push_back(segment);
        }
        // A path that ends in a dot segment names the folder it leaves.
        if (last && (segment == "." || segment == ".."))
            kept.push_back({});
        start = end + 1;
    }
    std::string result;
    for (std::string_view segment : kept) {
        result += '/';
        result += segment;
    }
    return result.empty() ? "/" : result;
}

} // namespace

std::optional<std::string> resolveUrl(std::string_view base, std::string_view reference)
{
    // An absolute reference is returned as written once it parses, so another scheme such as
    // "mailto:" gives nullopt.
    if (hasScheme(reference)) {
        if (!parseUrl(reference))
            return std::nullopt;
        return std::string(reference);
    }
    std::optional<Url> page = parseUrl(base);
    if (!page)
        return std::nullopt;
    std::string resolved;
    // A network-path reference keeps only the base's scheme.
    if (reference.substr(0, 2) == "//") {
        resolved = page->scheme + ":" + std::string(reference);
    } else {
        auto [beforeFragment, fragment] = splitAt(reference, '#');
        auto [path, query] = splitAt(beforeFragment, '?');
        const bool hasQuery = beforeFragment.find('?') != std::string_view::npos;
        std::string merged;
        if (path.empty())
            merged = page->path;
        else if (path.front() == '/')
            merged = std::string(path);
        else
            merged = page->path.substr(0, page->path.rfind('/') + 1) + std::string(path);
        resolved = origin(*page) + withoutDotSegments(merged);
        // The reference's own query wins, even an empty one; only a reference with no path and no
        // "?" inherits the base's query.
        if (hasQuery)
            resolved += "?" + std::string(query);
        else if (path.empty() && !page->query.empty())
            resolved += "?" + page->query;
        // The base's fragment is never carried over.
        if (reference.find('#') != std::string_view::npos)
            resolved += "#" + std::string(fragment);
    }
    if (!parseUrl(resolved))
        return std::nullopt;
    return resolved;
}

std::optional<Url> parseUrl(std::string_view text)
{
    // Needs "://", so a scheme-relative or relative reference never parses alone.
    size_t schemeEnd = text.find("://");
    if (schemeEnd == std::string_view::npos)
        return std::nullopt;
    Url url;
    url.scheme = lowerCase(text.substr(0, schemeEnd));
    if (url.scheme != "http" && url.scheme != "https")
        return std::nullopt;

    std::string_view rest = text.substr(schemeEnd + 3);
    // The authority ends at the first "/", "?" or "#", or at the end of the text.
    size_t authorityEnd = std::min(rest.find_first_of("/?#"), rest.size());
    std::string_view authority = rest.substr(0, authorityEnd);
    std::string_view tail = rest.substr(authorityEnd);

    // A colon after an IPv6 literal's closing bracket, or any colon in a name,
    // starts the port.
    size_t portColon = authority.rfind(':');
    // Example: in "[::1]:8080" the last colon follows "]" and starts the port; in "[::1]" a "]"
    // follows it, so there is no port.
    if (portColon != std::string_view::npos && authority.find(']', portColon) != std::string_view::npos)
        portColon = std::string_view::npos;
    std::string_view host = authority.substr(0, portColon);
    if (!isValidHost(host))
        return std::nullopt;
    // The host keeps its case; only the scheme is lowered.
    url.host = std::string(host);
    if (portColon != std::string_view::npos) {
        std::optional<int> port = parsePort(authority.substr(portColon + 1));
        if (!port)
            return std::nullopt;
        url.port = *port;
    } else {
        url.port = url.scheme == "https" ? 443 : 80;
    }

    auto [beforeFragment, fragment] = splitAt(tail, '#');
    auto [path, query] = splitAt(beforeFragment, '?');
    if (!isValidTail(path) || !isValidTail(query) || !isValidTail(fragment))
        return std::nullopt;
    // An empty path is stored as "/", so every parsed path starts with "/" as withoutDotSegments
    // expects.
    url.path = path.empty() ? "/" : std::string(path);
    url.query = std::string(query);
    url.fragment = std::string(fragment);
    return url;
}

} // namespace net
