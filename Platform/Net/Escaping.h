#pragma once
#include <optional>
#include <string>
#include <string_view>

// Percent-escaping over UTF-8 bytes, hexadecimal digits in upper case.
namespace net {

// The whole-text rule of RFC 2396: letters, digits, the marks -_.!~*'() and the
// reserved characters ;/?:@&=+$, stay; every other byte becomes %XX. Meant for a
// whole request text, so "&" and "=" inside a value pass through unescaped.
std::string percentEscape(std::string_view text);

// The same rule for one component (a key, a value, a path segment): the reserved
// characters ;/?:@&=+$, are escaped as well.
std::string percentEscapeComponent(std::string_view text);

// Turns every %XX back into its byte; "+" stays "+". A "%" not followed by two
// hexadecimal digits makes the text malformed: nullopt.
[[nodiscard]] std::optional<std::string> percentDecode(std::string_view text);

} // namespace net
