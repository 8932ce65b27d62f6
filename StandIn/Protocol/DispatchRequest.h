#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One deciphered dispatcher request: "ACTIONPATH?k=v&k=v" split into the action
// path and its entries, in the order they were written.
struct DispatchRequest {
    std::string action;
    std::vector<std::pair<std::string, std::string>> entries;

    // The value of the last entry with this key (a later entry wins, as in the
    // application's parameter set), or nullptr.
    const std::string* find(std::string_view key) const;
};

// Splits the request text at the first "?", then at every "&" and at the first
// "=" of each pair, and only then percent-decodes each key and value, so that
// "%26", "%3D" and "%2B" inside a value arrive as "&", "=" and "+". A "+" is a
// plus, not a space. nullopt when the path does not start with "/" or a decoded
// piece is not valid UTF-8.
[[nodiscard]] std::optional<DispatchRequest> parseRequestText(std::string_view text);
