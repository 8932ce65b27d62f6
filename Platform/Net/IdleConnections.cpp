/*
 * Keeps each kept socket's steady-clock deadline for reuse and reads keep-alive time-outs from
 * header lines. becameIdle sets the deadline from usableSeconds, forget drops it once the socket
 * is busy or closed, and retireStale shuts down and drops every expired one.
 */
#include "Net/IdleConnections.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <sys/socket.h>

namespace net {

namespace {

std::string_view trimmed(std::string_view text)
{
    auto isSpace = [](char character) { return std::isspace(static_cast<unsigned char>(character)) != 0; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

bool equalIgnoringCase(std::string_view left, std::string_view right)
{
    return left.size() == right.size() && std::equal(left.begin(), left.end(), right.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

} // namespace

void IdleConnections::becameIdle(int socket, std::optional<double> statedTimeoutSeconds, double now)
{
    m_usableUntil[socket] = now + usableSeconds(statedTimeoutSeconds);
}

void IdleConnections::forget(int socket)
{
    m_usableUntil.erase(socket);
}

void IdleConnections::retireStale(double now)
{
    std::erase_if(m_usableUntil, [now](const auto& entry) {
        // A connection expires when now reaches its deadline; with a deadline of 105, it is
        // retired at 105 itself.
        if (now < entry.second)
            return false;
        // The descriptor stays the library's to close; shut down, it reads as
        // closed by the server.
        ::shutdown(entry.first, SHUT_RDWR);
        return true;
    });
}

double IdleConnections::usableSeconds(std::optional<double> statedTimeoutSeconds)
{
    // For example, timeout=5 gives 2.5 s and no stated time-out gives kUnstatedSeconds; timeout=0
    // gives 0, so the socket is retired at the next retireStale.
    return statedTimeoutSeconds ? *statedTimeoutSeconds / 2 : kUnstatedSeconds;
}

std::optional<double> statedKeepAliveSeconds(std::string_view headerLine)
{
    const size_t colon = headerLine.find(':');
    if (colon == std::string_view::npos || !equalIgnoringCase(trimmed(headerLine.substr(0, colon)), "keep-alive"))
        return std::nullopt;
    std::string_view parameters = headerLine.substr(colon + 1);
    // Parameters are split on commas and the first one named timeout decides: in "Keep-Alive:
    // timeout=5, max=100" the part " timeout=5" yields 5.
    while (!parameters.empty()) {
        const size_t comma = parameters.find(',');
        const std::string_view parameter = parameters.substr(0, comma);
        parameters = comma == std::string_view::npos ? std::string_view() : parameters.substr(comma + 1);
        const size_t equals = parameter.find('=');
        if (equals == std::string_view::npos || !equalIgnoringCase(trimmed(parameter.substr(0, equals)), "timeout"))
            continue;
        const std::string_view value = trimmed(parameter.substr(equals + 1));
        double seconds = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
        // The whole trimmed value must parse as a finite, non-negative number, so "5s", "-1" and
        // "inf" all give nullopt, without looking for a later timeout.
        if (error != std::errc() || end != value.data() + value.size() || !std::isfinite(seconds) || seconds < 0)
            return std::nullopt;
        return seconds;
    }
    return std::nullopt;
}

} // namespace net
