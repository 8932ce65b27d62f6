#include "Foundation/SecretEntries.h"

#include <algorithm>
#include <cctype>

namespace fnd {

namespace {

constexpr std::string_view kSecretParts[] = {"pass", "token", "secret"};
constexpr std::string_view kSmsCodeEntry = "code";

char lower(char letter)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
}

bool sameLetters(char a, char b)
{
    return lower(a) == lower(b);
}

} // namespace

bool isSecretEntry(std::string_view key)
{
    if (std::ranges::equal(key, kSmsCodeEntry, sameLetters))
        return true;
    return std::ranges::any_of(kSecretParts, [key](std::string_view part) {
        return !std::ranges::search(key, part, sameLetters).empty();
    });
}

} // namespace fnd
