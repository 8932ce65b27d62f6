#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The key text of the request cipher. DES takes 8 bytes, so only "kiro$feb"
// takes effect; the whole text is kept because the server is told it as such.
inline constexpr std::string_view kDESKey = "kiro$feb!quiv^73";

// The request cipher: single DES, ECB mode, PKCS7 filling, no initialisation
// vector, written as upper-case hexadecimal. The application enciphers every
// request with it; the stand-in server deciphers with the reverse pair.
class LWDES {
public:
    using Bytes = std::vector<uint8_t>;

    // The cipher text of the text's UTF-8 bytes in upper-case hexadecimal; an
    // empty text stays empty, and so does a text the cipher refuses.
    static std::string desStringFromString(std::string_view plain, std::string_view key);
    // Enciphers with the first 8 bytes of the key text (zero-filled when shorter).
    // Always whole 8-byte blocks: n bytes give 8 * (n / 8 + 1). nullopt for a weak key.
    static std::optional<Bytes> DESEncrypt(const Bytes& bytes, std::string_view key);
    // Two digits from "0123456789ABCDEF" per byte, high half first.
    static std::string stringWithHexBytes2(const Bytes& bytes);

    // The reverse of desStringFromString: nullopt for text that is not
    // hexadecimal, not whole blocks, or whose filling is wrong. Empty stays empty.
    static std::optional<std::string> decodeStringFromDesString(std::string_view hex, std::string_view key);
    // nullopt unless the input is whole, non-empty blocks ending in valid PKCS7 filling.
    static std::optional<Bytes> DESDecrypt(const Bytes& bytes, std::string_view key);
};
