#pragma once
#include <compare>

// An instant: seconds since 1970-01-01 00:00:00 UTC, fractions kept.
namespace fnd {

class Date {
public:
    constexpr Date() = default;
    constexpr explicit Date(double secondsSince1970) : m_seconds(secondsSince1970) { }

    // The current instant of fnd::Clock (virtual under the test host).
    static Date now();

    constexpr double timeIntervalSince1970() const { return m_seconds; }

    constexpr auto operator<=>(const Date&) const = default;

private:
    double m_seconds = 0;
};

} // namespace fnd
