/*
 * Turns a scripted-transport request back into the dispatch request it carries: the "v" form part
 * is deciphered with kDESKey and parsed by the server's parser, and the text is kept alongside.
 * actionIs builds a matcher on the action that results.
 */
#include "support/RequestDecoder.h"

#include "Core/LWDES.h"

std::vector<std::string> DecodedRequest::keys() const
{
    std::vector<std::string> keys;
    for (const auto& entry : entries)
        keys.push_back(entry.first);
    return keys;
}

std::optional<DecodedRequest> decodeRequestField(std::string_view v)
{
    std::optional<std::string> text = LWDES::decodeStringFromDesString(v, kDESKey);
    // A deciphered text with no '?' is refused before it reaches the parser.
    if (!text || text->find('?') == std::string::npos)
        return std::nullopt;
    std::optional<DispatchRequest> parsed = parseRequestText(*text);
    if (!parsed)
        return std::nullopt;
    DecodedRequest decoded;
    // The parsed request is moved into the DecodedRequest's DispatchRequest base, and the
    // deciphered text is kept next to it.
    static_cast<DispatchRequest&>(decoded) = std::move(*parsed);
    decoded.text = std::move(*text);
    return decoded;
}

std::optional<DecodedRequest> decodeRequest(const ScriptedTransport::Request& request)
{
    const net::FormPart* v = request.part("v");
    if (!v)
        return std::nullopt;
    return decodeRequestField(v->data);
}

ScriptedTransport::Matcher actionIs(std::string action)
{
    return [action = std::move(action)](const ScriptedTransport::Request& request) {
        std::optional<DecodedRequest> decoded = decodeRequest(request);
        // A request that fails to decode never matches.
        return decoded && decoded->action == action;
    };
}
