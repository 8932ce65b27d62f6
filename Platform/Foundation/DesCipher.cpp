/*
 * Wraps the cipher library's DES block functions with PKCS7 filling. Both directions build a key
 * schedule from the key text. encrypt appends the filling before enciphering the whole blocks, and
 * decrypt deciphers first and then checks and strips the filling.
 */
#include "Foundation/DesCipher.h"

#include <array>
#include <nettle/des.h>

namespace fnd {

namespace {

static_assert(DesCipher::kBlockSize == DES_BLOCK_SIZE);

// The key text's bytes copied into a zero-filled buffer, of which DES reads
// the first 8; a short key is therefore padded with zeros, a long one cut.
std::optional<des_ctx> keySchedule(std::string_view key)
{
    std::array<uint8_t, DES_KEY_SIZE> keyBytes {};
    for (size_t i = 0; i < keyBytes.size() && i < key.size(); ++i)
        keyBytes[i] = static_cast<uint8_t>(key[i]);
    des_ctx context;
    // des_set_key reports failure for a weak key, and the caller then gets nullopt.
    if (!des_set_key(&context, keyBytes.data()))
        return std::nullopt;
    return context;
}

} // namespace

std::optional<DesCipher::Bytes> DesCipher::encrypt(const Bytes& plain, std::string_view key)
{
    auto context = keySchedule(key);
    if (!context)
        return std::nullopt;
    Bytes filled = plain;
    // The filling is always 1 to 8 bytes, each holding the count: 5 plain bytes get three bytes of
    // value 3, and 8 bytes get a whole extra block of 8s.
    const size_t filling = kBlockSize - plain.size() % kBlockSize;
    filled.insert(filled.end(), filling, static_cast<uint8_t>(filling));
    Bytes cipher(filled.size());
    des_encrypt(&*context, filled.size(), cipher.data(), filled.data());
    return cipher;
}

std::optional<DesCipher::Bytes> DesCipher::decrypt(const Bytes& cipher, std::string_view key)
{
    if (cipher.empty() || cipher.size() % kBlockSize != 0)
        return std::nullopt;
    auto context = keySchedule(key);
    if (!context)
        return std::nullopt;
    Bytes plain(cipher.size());
    des_decrypt(&*context, cipher.size(), plain.data(), cipher.data());
    // The last byte gives the filling length, and every filling byte must equal it; a wrong key or
    // damaged data usually breaks this.
    const size_t filling = plain.back();
    if (filling < 1 || filling > kBlockSize)
        return std::nullopt;
    for (size_t i = plain.size() - filling; i < plain.size(); ++i) {
        if (plain[i] != filling)
            return std::nullopt;
    }
    plain.resize(plain.size() - filling);
    return plain;
}

} // namespace fnd
