/*
 * Decides whether a request or reply key names a secret. Matching ignores letter case, and a key
 * counts as secret when it is exactly "code" or contains any of the secret parts.
 */
#include "Foundation/SecretEntries.h"

#include <algorithm>
#include <cctype>
#include <iterator>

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
    // Only the whole key "code" matches, so "zipcode" counts as secret only if it also holds one
    // of the parts.
    if (std::equal(key.begin(), key.end(), kSmsCodeEntry.begin(), kSmsCodeEntry.end(), sameLetters))
        return true;
    return std::any_of(std::begin(kSecretParts), std::end(kSecretParts), [key](std::string_view part) {
        return std::search(key.begin(), key.end(), part.begin(), part.end(), sameLetters) != key.end();
    });
}

} // namespace fnd
