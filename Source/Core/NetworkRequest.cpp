#include "Core/NetworkRequest.h"

#include <vector>
#include "Core/LWDES.h"
#include "Core/ZVUser.h"
#include "Core/personLog.h"
#include "Foundation/Date.h"
#include "Foundation/DateFormatter.h"
#include "Foundation/Device.h"
#include "Foundation/Log.h"
#include "Foundation/ProcessReset.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Timer.h"
#include "Graphics/Image.h"
#include "Net/Escaping.h"
#include "Net/FormPart.h"
#include "Net/ServiceAddresses.h"
#include "Net/Transport.h"

namespace {

constexpr const char* kDispatcherPath = "/mainDispatcher/dispatcher.htm";
constexpr double kDefaultRequestTimeout = 30;

std::string dispatcherAddress()
{
    return NetworkRequest::baseAddress() + kDispatcherPath;
}

void addUserParameters(fnd::Value& params, const personLog& user)
{
    params["uid"] = user.uid;
    params["account"] = user.account;
    params["roleId"] = user.roleId;
}

void addDeviceParameters(fnd::Value& params)
{
    params["clientType"] = "IOS";
    params["version"] = fnd::Device::systemVersion();
    params["clientId"] = "";
    params["appVersion"] = fnd::Device::appShortVersion() + ".0";
    params["mac"] = NetworkRequest::getMacAddress();
    params["model"] = fnd::Device::model();
}

// The caller's entries go last, so each replaces an added value of its key.
void addEntries(fnd::Value& params, const fnd::Value& dictionary)
{
    if (!dictionary.is_object())
        return;
    for (const auto& [key, value] : dictionary.items())
        params[key] = value.is_null() ? fnd::Value("") : value;
}

std::string entryText(const fnd::Value& value)
{
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_null())
        return "";
    return fnd::textForm(value);
}

// The whole-text rule, plus the three characters that would otherwise end a
// value ("&"), end a key ("=") or read as a space ("+") on the server.
std::string escapedEntry(const std::string& text)
{
    std::string escaped;
    for (char character : net::percentEscape(text)) {
        if (character == '&')
            escaped += "%26";
        else if (character == '=')
            escaped += "%3D";
        else if (character == '+')
            escaped += "%2B";
        else
            escaped += character;
    }
    return escaped;
}

std::vector<net::FormPart> formParts(const fnd::Value& form, const std::string& path,
                                     const std::shared_ptr<const gfx::Image>& image, bool withImage)
{
    std::vector<net::FormPart> parts {net::FormPart::field("v", entryText(fnd::at(form, "v")))};
    if (!withImage)
        return parts;
    std::string png = image ? image->encodePNG() : std::string();
    if (png.empty()) {
        fnd::log("no picture to send with " + path);
        return parts;
    }
    std::string fileName = fnd::DateFormatter("yyyyMMddHHmmss").stringFromDate(fnd::Date::now()) + ".png";
    parts.push_back(net::FormPart::file("file", fileName, "image/png", std::move(png)));
    return parts;
}

double configuredTimeout = kDefaultRequestTimeout;

// One request on its way. The transport's completion and the time-out timer
// both hold it; whichever comes first settles it, and the other then finds
// nothing left to do.
class PendingRequest {
public:
    PendingRequest(replyBlock block, std::string path, std::string failurePrefix)
        : m_block(std::move(block))
        , m_path(std::move(path))
        , m_failurePrefix(std::move(failurePrefix))
    {
    }

    void startTimer(const std::shared_ptr<PendingRequest>& self)
    {
        m_timer = fnd::Timer::schedule(configuredTimeout, false, [self](fnd::Timer&) {
            fnd::log(self->m_path + " timed out after " + fnd::format("%g", configuredTimeout) + " s");
            self->settle(RequestOutcome::TimedOut);
        });
    }

    void finish(const net::HttpResult& result)
    {
        if (m_settled) {
            fnd::log(m_path + ": reply after the time-out dropped");
            return;
        }
        if (!result.succeeded()) {
            fnd::log(m_failurePrefix + result.error);
            settle(result.status != 0 ? RequestOutcome::Refused : RequestOutcome::TransportFailure);
            return;
        }
        // Marked first: a reply handler may turn the run loop (the messaging
        // log-in at sign-in), and the time-out must not fire meanwhile.
        m_settled = true;
        stopTimer();
        replyBlock block = std::move(m_block);
        block(fnd::parseJSON(result.body).value_or(fnd::Value()));
        block.settle(RequestOutcome::Replied);
    }

private:
    void settle(RequestOutcome outcome)
    {
        if (m_settled)
            return;
        m_settled = true;
        stopTimer();
        replyBlock block = std::move(m_block);
        block.settle(outcome);
    }

    void stopTimer()
    {
        if (m_timer)
            m_timer->invalidate();
        m_timer.reset();
    }

    replyBlock m_block;
    std::string m_path;
    std::string m_failurePrefix;
    std::shared_ptr<fnd::Timer> m_timer;
    bool m_settled = false;
};

// Failures are only logged, each form with its own prefix; the reply path
// hears nothing of them, the settled path always does.
void send(const std::string& path, const fnd::Value& params, const std::shared_ptr<const gfx::Image>& image,
          bool withImage, replyBlock block, std::string failurePrefix)
{
    std::vector<net::FormPart> parts = formParts(NetworkRequest::desWithDict(params, path), path, image, withImage);
    auto pending = std::make_shared<PendingRequest>(std::move(block), path, std::move(failurePrefix));
    pending->startTimer(pending);
    net::Transport::current().postForm(dispatcherAddress(), parts,
                                       [pending](const net::HttpResult& result) { pending->finish(result); });
}

} // namespace

std::string NetworkRequest::baseAddress()
{
    return net::apiBaseAddress();
}

void NetworkRequest::PostLoginWithUlrString(const std::string& path, const fnd::Value& dictionary, replyBlock block)
{
    fnd::Value params = fnd::Value::object();
    addDeviceParameters(params);
    addEntries(params, dictionary);
    send(path, params, nullptr, false, std::move(block), "");
}

void NetworkRequest::PostRequestWithUrlString(const std::string& path, const fnd::Value& dictionary,
                                              replyBlock block, progressBlock)
{
    fnd::Value params = fnd::Value::object();
    if (std::shared_ptr<personLog> user = ZVUser::getPersonDetail()) {
        addUserParameters(params, *user);
        addDeviceParameters(params);
    }
    addEntries(params, dictionary);
    send(path, params, nullptr, false, std::move(block), "");
}

void NetworkRequest::postResiterWithUrk(const std::string& path, const fnd::Value& dictionary,
                                        std::shared_ptr<const gfx::Image> image, replyBlock block)
{
    fnd::Value params = fnd::Value::object();
    addDeviceParameters(params);
    addEntries(params, dictionary);
    send(path, params, image, true, std::move(block), "error ");
}

void NetworkRequest::PostDataWithUrlString(const std::string& path, const fnd::Value& dictionary,
                                           std::shared_ptr<const gfx::Image> image, replyBlock block)
{
    std::shared_ptr<personLog> user = ZVUser::getPersonDetail();
    if (!user) {
        fnd::log(path + " not sent: nobody is signed in");
        notSent(std::move(block));
        return;
    }
    fnd::Value params = fnd::Value::object();
    addUserParameters(params, *user);
    addDeviceParameters(params);
    addEntries(params, dictionary);
    send(path, params, image, true, std::move(block), "");
}

fnd::Value NetworkRequest::desWithDict(const fnd::Value& params, const std::string& API)
{
    std::string text = net::percentEscape(API) + "?";
    bool first = true;
    if (params.is_object()) {
        for (const auto& [key, value] : params.items()) {
            if (!first)
                text += '&';
            first = false;
            text += escapedEntry(key) + "=" + escapedEntry(entryText(value));
        }
    }
    return fnd::Value {{"v", LWDES::desStringFromString(text, kDESKey)}};
}

double NetworkRequest::requestTimeout()
{
    return configuredTimeout;
}

void NetworkRequest::setRequestTimeout(double seconds)
{
    [[maybe_unused]] static const bool registered =
        fnd::ProcessReset::add("request time-out", [] { configuredTimeout = kDefaultRequestTimeout; });
    configuredTimeout = seconds > 0 ? seconds : kDefaultRequestTimeout;
}

void NetworkRequest::notSent(replyBlock block)
{
    fnd::mainQueue().async([block = std::move(block)] { block.settle(RequestOutcome::NotSent); });
}

std::string NetworkRequest::getMacAddress()
{
    return fnd::Device::macAddressText();
}
