/*
 * Converts text to DES cipher text in hexadecimal and back, through fnd::DesCipher and the fnd hex
 * helpers. Enciphering writes the cipher bytes as hex. Deciphering first parses the hex into
 * bytes, and any failing step gives nullopt.
 */
#include "Core/LWDES.h"

#include "Foundation/DesCipher.h"
#include "Foundation/Hex.h"

namespace {

// Two digits per byte, high half first; an odd length or a non-hex digit gives nullopt. For
// example, "1F" gives 1 * 16 + 15 = 31.
std::optional<LWDES::Bytes> bytesFromHex(std::string_view hex)
{
    if (hex.size() % 2 != 0)
        return std::nullopt;
    LWDES::Bytes bytes;
    bytes.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        std::optional<uint8_t> high = fnd::hexDigitValue(hex[i]);
        std::optional<uint8_t> low = fnd::hexDigitValue(hex[i + 1]);
        if (!high || !low)
            return std::nullopt;
        bytes.push_back(static_cast<uint8_t>(*high * 16 + *low));
    }
    return bytes;
}

} // namespace

std::string LWDES::desStringFromString(std::string_view plain, std::string_view key)
{
    // The empty text skips the cipher; otherwise PKCS7 filling would turn it into one full 8-byte
    // block.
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
    std::string text;
    text.reserve(bytes.size() * 2);
    for (uint8_t byte : bytes)
        fnd::appendHexByte(text, byte);
    return text;
}

std::optional<std::string> LWDES::decodeStringFromDesString(std::string_view hex, std::string_view key)
{
    // Mirrors the encoder: empty hex is the empty text, not an error.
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
