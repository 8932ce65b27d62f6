#include "Core/LWMD5.h"

#include <array>
#include <chrono>
#include <random>
#include <nettle/md5.h>

namespace {

std::string digestOf(const uint8_t* data, size_t length)
{
    md5_ctx context;
    md5_init(&context);
    md5_update(&context, length, data);
    std::array<uint8_t, MD5_DIGEST_SIZE> digest {};
    md5_digest(&context, digest.size(), digest.data());

    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t byte : digest) {
        text.push_back(kDigits[byte >> 4]);
        text.push_back(kDigits[byte & 0x0F]);
    }
    return text;
}

} // namespace

std::string LWMD5::md5(std::string_view text)
{
    return digestOf(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

std::string LWMD5::MD5WithData(const std::vector<uint8_t>& bytes)
{
    if (bytes.empty())
        return "";
    return digestOf(bytes.data(), bytes.size());
}

std::string LWMD5::getOnlyStringByNowDate()
{
    static std::mt19937 generator { std::random_device {}() };
    std::uniform_int_distribution<long> below10000(0, 9999);
    auto now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    return md5(std::to_string(getDateTimeTOMilliSeconds(now)) + std::to_string(below10000(generator)));
}

uint64_t LWMD5::getDateTimeTOMilliSeconds(double date)
{
    return date <= 0 ? 0 : static_cast<uint64_t>(date * 1000.0);
}

double LWMD5::getDateTimeFromMilliSeconds(uint64_t milliSeconds)
{
    return static_cast<double>(milliSeconds) / 1000.0;
}
