#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include "support/ScriptedTransport.h"

// The API client's requests read back as the server reads them: the "v" field
// deciphered, split into the action path and its entries at "?", "&" and the
// first "=" of each pair, and only then percent-decoded.
struct DecodedRequest {
    std::string text; // the escaped request text, as enciphered
    std::string action;
    std::vector<std::pair<std::string, std::string>> entries;

    // The value of the last entry with this key, or nullptr.
    const std::string* find(std::string_view key) const;
    std::vector<std::string> keys() const;
};

// nullopt when "v" is missing, not a cipher text, or its text is malformed.
[[nodiscard]] std::optional<DecodedRequest> decodeRequest(const ScriptedTransport::Request& request);
[[nodiscard]] std::optional<DecodedRequest> decodeRequestField(std::string_view v);

// A scripted-transport rule that matches requests for one action path.
ScriptedTransport::Matcher actionIs(std::string action);
