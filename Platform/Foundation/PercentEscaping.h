#pragma once
#include <optional>
#include <string>
#include <string_view>

// Percent-escaping over UTF-8 bytes, hexadecimal digits in upper case: the one
// escaper of request texts, addresses, the stand-in's reading of them and
// file names made from account names.
namespace fnd {

// Which bytes an escape keeps as they are; every other byte becomes %XX.
enum class KeptBytes {
    // The whole-text rule of RFC 2396: letters, digits, the marks -_.!~*'() and
    // the reserved characters ;/?:@&=+$, — so "&" and "=" between entries pass.
    WholeText,
    // One component (a key, a value, a path segment): letters, digits and the
    // marks; the reserved characters are escaped as well.
    Component,
    // A key or value of a request text: the whole-text rule less "&", "=" and
    // "+", so typed text can neither end an entry nor read as a space.
    RequestEntry,
    // RFC 3986's unreserved characters: letters, digits and -._~ (a query value
    // of a third-party service).
    Unreserved,
    // What a file or folder name keeps whatever the file system: letters,
    // digits, "-" and "_".
    FileName,
};

void appendPercentEscaped(std::string& out, std::string_view text, KeptBytes kept);
std::string percentEscaped(std::string_view text, KeptBytes kept);

// What decoding makes of a "%" not followed by two hexadecimal digits.
enum class BarePercent {
    Malformed, // the whole text is malformed: nullopt
    Literal,   // kept as it is (a sender that escapes every "%" it means)
};

// Turns every %XX back into its byte; "+" stays "+".
[[nodiscard]] std::optional<std::string> percentDecoded(std::string_view text,
                                                        BarePercent bare = BarePercent::Malformed);

} // namespace fnd
