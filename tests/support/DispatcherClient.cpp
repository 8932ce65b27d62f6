#include "support/DispatcherClient.h"

#include <cctype>
#include <httplib.h>

#include "Core/LWDES.h"
#include "Foundation/Hex.h"
#include "support/PatientHttp.h"

namespace {

std::string escaped(const std::string& text)
{
    static constexpr std::string_view kKept = "-_.!~*'();/?:@$,";
    std::string out;
    for (unsigned char c : text) {
        // Alphanumerics and the listed marks pass; every other byte becomes "%" and two hex
        // digits, so a space becomes "%20" and each UTF-8 byte is escaped alone.
        if (std::isalnum(c) || kKept.find(static_cast<char>(c)) != std::string_view::npos) {
            out.push_back(static_cast<char>(c));
        } else {
            out += '%';
            fnd::appendHexByte(out, c);
        }
    }
    return out;
}

fnd::Value decoded(const httplib::Result& result)
{
    // No response, a status other than 200, or a body that is not JSON all give null.
    if (!result || result->status != 200)
        return nullptr;
    return fnd::parseJSON(result->body).value_or(nullptr);
}

} // namespace

DispatcherClient::DispatcherClient(int port)
    : m_port(port)
{
}

std::string DispatcherClient::requestText(const std::string& action, const Entries& entries)
{
    std::string text = action + "?";
    for (size_t i = 0; i < entries.size(); ++i)
        text += (i ? "&" : "") + escaped(entries[i].first) + "=" + escaped(entries[i].second);
    return text;
}

fnd::Value DispatcherClient::call(const std::string& action, const Entries& entries,
                                  const std::optional<std::string>& png) const
{
    httplib::MultipartFormDataItems form {
        {"v", LWDES::desStringFromString(requestText(action, entries), kDESKey), "", ""},
    };
    if (png)
        form.push_back({"file", *png, "20261212100000.png", "image/png"});
    httplib::Client client("127.0.0.1", m_port);
    waitPatiently(client);
    return decoded(client.Post("/mainDispatcher/dispatcher.htm", form));
}

fnd::Value DispatcherClient::postField(const std::optional<std::string>& v) const
{
    httplib::MultipartFormDataItems form;
    if (v)
        form.push_back({"v", *v, "", ""});
    else
        form.push_back({"other", "1", "", ""});
    httplib::Client client("127.0.0.1", m_port);
    waitPatiently(client);
    return decoded(client.Post("/mainDispatcher/dispatcher.htm", form));
}

std::optional<std::string> DispatcherClient::get(const std::string& pathAndQuery) const
{
    httplib::Client client("127.0.0.1", m_port);
    waitPatiently(client);
    auto result = client.Get(pathAndQuery);
    if (!result || result->status != 200)
        return std::nullopt;
    return result->body;
}
