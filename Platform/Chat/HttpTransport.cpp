#include "Chat/HttpTransport.h"

#include <chrono>
#include <cstdlib>
#include <httplib.h>

#include "Foundation/Log.h"

namespace chat {

namespace {

constexpr const char* kDefaultBase = "http://127.0.0.1:8080";

std::string environmentText(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// "http://host:port/prefix" -> {"http://host:port", "/prefix"}.
std::pair<std::string, std::string> splitBase(const std::string& base)
{
    size_t scheme = base.find("://");
    size_t pathStart = base.find('/', scheme == std::string::npos ? 0 : scheme + 3);
    if (pathStart == std::string::npos)
        return {base, ""};
    std::string prefix = base.substr(pathStart);
    while (!prefix.empty() && prefix.back() == '/')
        prefix.pop_back();
    return {base.substr(0, pathStart), prefix};
}

Result readReply(const std::string& body)
{
    std::optional<fnd::Value> reply = fnd::parseJSON(body);
    if (!reply || !fnd::isObject(*reply) || !fnd::at(*reply, "ok").is_boolean())
        return Error{Error::Code::BadReply, "the messaging service's reply is not readable"};
    if (fnd::boolValue(fnd::at(*reply, "ok")))
        return std::nullopt;
    std::string reason = fnd::displayText(fnd::at(*reply, "error"));
    return Error{Error::Code::Rejected, reason.empty() ? "refused by the messaging service" : reason};
}

} // namespace

HttpTransport::HttpTransport(std::string base)
    : m_base(std::move(base))
{
}

std::shared_ptr<HttpTransport> HttpTransport::fromEnvironment()
{
    std::string base = environmentText("LANJING_CHAT_BASE");
    if (base.empty())
        base = environmentText("LANJING_API_BASE");
    if (base.empty())
        base = kDefaultBase;
    return std::make_shared<HttpTransport>(base);
}

void HttpTransport::send(const std::string& action, const fnd::Value& body, double timeoutSeconds, Completion done)
{
    auto [origin, prefix] = splitBase(m_base);
    httplib::Client client(origin);
    if (!client.is_valid()) {
        done(Error{Error::Code::Unreachable, "the messaging address " + m_base + " is not usable"});
        return;
    }
    using std::chrono::steady_clock;
    const double seconds = timeoutSeconds > 0 ? timeoutSeconds : 0.001; // NaN too
    auto timeout = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::duration<double>(seconds));
    client.set_connection_timeout(timeout);
    client.set_read_timeout(timeout);
    client.set_write_timeout(timeout);

    std::string path = prefix + "/chat/" + action + ".json";
    const auto start = steady_clock::now();
    httplib::Result response = client.Post(path, body.dump(-1, ' ', false, fnd::Value::error_handler_t::replace),
                                           "application/json");
    if (!response) {
        httplib::Error failure = response.error();
        fnd::logf("chat: POST %s%s failed: %s", m_base.c_str(), path.c_str(), httplib::to_string(failure).c_str());
        // A refused connection fails at once; one that used up the time
        // (allowing for the socket's rounding) failed by it.
        bool timedOut = failure == httplib::Error::ConnectionTimeout
            || std::chrono::duration<double>(steady_clock::now() - start).count() >= seconds * 0.9;
        if (timedOut)
            done(Error{Error::Code::TimedOut, "the messaging service did not answer in time"});
        else
            done(Error{Error::Code::Unreachable, "the messaging service cannot be reached"});
        return;
    }
    if (response->status < 200 || response->status > 299) {
        fnd::logf("chat: POST %s%s answered HTTP %d", m_base.c_str(), path.c_str(), response->status);
        done(Error{Error::Code::BadReply, "the messaging service answered HTTP " + std::to_string(response->status)});
        return;
    }
    done(readReply(response->body));
}

} // namespace chat
