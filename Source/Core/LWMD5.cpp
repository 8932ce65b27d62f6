/*
 * Wraps fnd::Digest's MD5 hex for text and bytes, and converts between seconds and milliseconds.
 */
#include "Core/LWMD5.h"

#include <chrono>
#include <random>
#include "Foundation/Digest.h"

std::string LWMD5::md5(std::string_view text)
{
    return fnd::Digest::md5Hex(text);
}

std::string LWMD5::MD5WithData(const std::vector<uint8_t>& bytes)
{
    if (bytes.empty())
        return "";
    return fnd::Digest::md5Hex({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

std::string LWMD5::getOnlyStringByNowDate()
{
    // Seeded once from random_device, then shared by every later call.
    static std::mt19937 generator { std::random_device {}() };
    std::uniform_int_distribution<long> below10000(0, 9999);
    // Seconds since 1970 as a double; for example, 1.5 becomes 1500 milliseconds below.
    auto now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    return md5(std::to_string(getDateTimeTOMilliSeconds(now)) + std::to_string(below10000(generator)));
}

uint64_t LWMD5::getDateTimeTOMilliSeconds(double date)
{
    // Dates at or before 1970 give 0, and part milliseconds are dropped: 1.2345 seconds gives
    // 1234.
    return date <= 0 ? 0 : static_cast<uint64_t>(date * 1000.0);
}

double LWMD5::getDateTimeFromMilliSeconds(uint64_t milliSeconds)
{
    return static_cast<double>(milliSeconds) / 1000.0;
}
