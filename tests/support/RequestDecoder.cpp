#include "support/RequestDecoder.h"

#include "Core/LWDES.h"
#include "Net/Escaping.h"

const std::string* DecodedRequest::find(std::string_view key) const
{
    const std::string* found = nullptr;
    for (const auto& [entryKey, value] : entries) {
        if (entryKey == key)
            found = &value;
    }
    return found;
}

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
    if (!text)
        return std::nullopt;
    size_t question = text->find('?');
    if (question == std::string::npos)
        return std::nullopt;
    DecodedRequest decoded;
    decoded.text = *text;
    std::optional<std::string> action = net::percentDecode(std::string_view(*text).substr(0, question));
    if (!action)
        return std::nullopt;
    decoded.action = *action;
    std::string_view rest = std::string_view(*text).substr(question + 1);
    while (!rest.empty()) {
        size_t ampersand = rest.find('&');
        std::string_view pair = rest.substr(0, ampersand);
        rest = ampersand == std::string_view::npos ? std::string_view() : rest.substr(ampersand + 1);
        size_t equals = pair.find('=');
        std::optional<std::string> key = net::percentDecode(pair.substr(0, equals));
        std::optional<std::string> value =
            net::percentDecode(equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1));
        if (!key || !value)
            return std::nullopt;
        decoded.entries.emplace_back(std::move(*key), std::move(*value));
    }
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
        return decoded && decoded->action == action;
    };
}
