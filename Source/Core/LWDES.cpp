#include "Core/LWDES.h"

#include "Foundation/DesCipher.h"

namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::optional<LWDES::Bytes> bytesFromHex(std::string_view hex)
{
    if (hex.size() % 2 != 0)
        return std::nullopt;
    LWDES::Bytes bytes;
    bytes.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        int high = hexDigit(hex[i]);
        int low = hexDigit(hex[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes.push_back(static_cast<uint8_t>(high * 16 + low));
    }
    return bytes;
}

} // namespace

std::string LWDES::desStringFromString(std::string_view plain, std::string_view key)
{
    if (plain.empty())
        return "";
    auto cipher = DESEncrypt(Bytes(plain.begin(), plain.end()), key);
    return cipher ? stringWithHexBytes2(*cipher) : "";
}

std::optional<LWDES::Bytes> LWDES::DESEncrypt(const Bytes& bytes, std::string_view key)
{
    return fnd::DesCipher::encrypt(bytes, key);
}

std::string LWDES::stringWithHexBytes2(const Bytes& bytes)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (uint8_t byte : bytes) {
        text.push_back(kDigits[byte >> 4]);
        text.push_back(kDigits[byte & 0x0F]);
    }
    return text;
}

std::optional<std::string> LWDES::decodeStringFromDesString(std::string_view hex, std::string_view key)
{
    if (hex.empty())
        return std::string();
    auto cipher = bytesFromHex(hex);
    if (!cipher)
        return std::nullopt;
    auto plain = DESDecrypt(*cipher, key);
    if (!plain)
        return std::nullopt;
    return std::string(plain->begin(), plain->end());
}

std::optional<LWDES::Bytes> LWDES::DESDecrypt(const Bytes& bytes, std::string_view key)
{
    return fnd::DesCipher::decrypt(bytes, key);
}
