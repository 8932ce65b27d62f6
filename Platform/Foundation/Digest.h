#pragma once
#include <string>
#include <string_view>

namespace fnd {

// Message digests of a byte string, written as lower-case hexadecimal. With
// DesCipher, the only code that compiles against the cipher library.
class Digest {
public:
    // 32 digits.
    static std::string md5Hex(std::string_view bytes);
    // 64 digits.
    static std::string sha256Hex(std::string_view bytes);
};

} // namespace fnd
