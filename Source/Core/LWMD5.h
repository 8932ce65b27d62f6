#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// MD5 digests written as 32 lower-case hexadecimal digits, and the unique
// texts and millisecond counts built on them. Dates are seconds since 1970 UTC,
// as fnd::Clock gives them.
class LWMD5 {
public:
    // The digest of the text's UTF-8 bytes.
    static std::string md5(std::string_view text);
    // The digest of a byte buffer; no bytes give the empty text.
    static std::string MD5WithData(const std::vector<uint8_t>& bytes);
    // The digest of the current time in milliseconds followed by a random number
    // below 10000: a 32-digit text that differs from call to call.
    static std::string getOnlyStringByNowDate();
    // Milliseconds since 1970 of a date, and back.
    static uint64_t getDateTimeTOMilliSeconds(double date);
    static double getDateTimeFromMilliSeconds(uint64_t milliSeconds);
};
