#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace fnd {

// The platform's block cipher: single DES in ECB mode with PKCS7 filling and
// no initialisation vector. The cipher library is wrapped here and in Digest
// only, so no other code compiles against it. Stateless.
//
// The key is the first 8 bytes of the key text, zero-filled when shorter.
class DesCipher {
public:
    using Bytes = std::vector<uint8_t>;
    static constexpr size_t kBlockSize = 8;

    // Always whole blocks: n bytes give 8 * (n / 8 + 1). nullopt for a weak key.
    [[nodiscard]] static std::optional<Bytes> encrypt(const Bytes& plain, std::string_view key);
    // nullopt unless the input is whole, non-empty blocks ending in valid
    // filling, and the key is not weak.
    [[nodiscard]] static std::optional<Bytes> decrypt(const Bytes& cipher, std::string_view key);
};

} // namespace fnd
