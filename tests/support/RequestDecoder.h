#pragma once
#include <optional>
#include <string>
#include <string_view>
#include "Protocol/DispatchRequest.h"
#include "support/ScriptedTransport.h"

// The API client's requests read back as the stand-in server reads them: the
// "v" field deciphered, then split and percent-decoded by the server's parser.
struct DecodedRequest : DispatchRequest {
    std::string text; // the escaped request text, as enciphered

    std::vector<std::string> keys() const;
};

// nullopt when "v" is missing, not a cipher text, or its text is malformed.
[[nodiscard]] std::optional<DecodedRequest> decodeRequest(const ScriptedTransport::Request& request);
[[nodiscard]] std::optional<DecodedRequest> decodeRequestField(std::string_view v);

// A scripted-transport rule that matches requests for one action path.
ScriptedTransport::Matcher actionIs(std::string action);
