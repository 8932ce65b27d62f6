/*
 * Computes MD5 and SHA-256 digests of a byte string in one pass with the cipher library, and
 * writes each digest byte as two lower-case hex digits.
 */
#include "Foundation/Digest.h"

#include <array>
#include <cstdint>
#include <nettle/md5.h>
#include <nettle/sha2.h>

#include "Foundation/Hex.h"

namespace fnd {

namespace {

template <size_t N>
std::string lowerHex(const std::array<uint8_t, N>& bytes)
{
    std::string text;
    // Two digits per byte: 32 for MD5's 16 bytes and 64 for SHA-256's 32 bytes.
    text.reserve(2 * N);
    for (uint8_t byte : bytes)
        appendHexByte(text, byte, LetterCase::Lower);
    return text;
}

// Views the chars as the unsigned bytes the library takes. The length comes from the view, so
// embedded zeros are hashed too.
const uint8_t* bytePointer(std::string_view bytes)
{
    return reinterpret_cast<const uint8_t*>(bytes.data());
}

} // namespace

std::string Digest::md5Hex(std::string_view bytes)
{
    md5_ctx context;
    md5_init(&context);
    md5_update(&context, bytes.size(), bytePointer(bytes));
    std::array<uint8_t, MD5_DIGEST_SIZE> digest {};
    md5_digest(&context, digest.size(), digest.data());
    return lowerHex(digest);
}

std::string Digest::sha256Hex(std::string_view bytes)
{
    sha256_ctx context;
    sha256_init(&context);
    sha256_update(&context, bytes.size(), bytePointer(bytes));
    std::array<uint8_t, SHA256_DIGEST_SIZE> digest {};
    sha256_digest(&context, digest.size(), digest.data());
    return lowerHex(digest);
}

} // namespace fnd
