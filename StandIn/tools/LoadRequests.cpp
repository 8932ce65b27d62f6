#include "LoadRequests.h"

#include <algorithm>

#include "Core/NetworkRequest.h"
#include "Foundation/Value.h"

namespace loadRequests {

namespace {

constexpr const char* kBoundary = "standinLoadBoundary";
constexpr const char* kPngSignature = "\x89PNG\r\n\x1a\n";

std::string post(uint16_t port, const std::string& path, const std::string& contentType, const std::string& body,
                 bool keepAlive = true)
{
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) + "\r\nContent-Type: " + contentType
        + "\r\nContent-Length: " + std::to_string(body.size()) + (keepAlive ? "\r\n" : "\r\nConnection: close\r\n")
        + "\r\n" + body;
}

std::string jsonPost(uint16_t port, const std::string& path, const fnd::Value& body)
{
    return post(port, path, "application/json", body.dump());
}

// The entries the application puts before an action's own: its device's, and
// before those a signed-in investor's.
fnd::Value deviceParameters()
{
    return {{"clientType", "IOS"}, {"version", "10.0"}, {"clientId", ""}, {"appVersion", "1.0.0"},
            {"mac", "02:00:00:00:00:01"}, {"model", "x86_64"}};
}

fnd::Value investorParameters()
{
    fnd::Value parameters {{"uid", "u1001"}, {"account", "13800000001"}, {"roleId", 1}};
    parameters.update(deviceParameters());
    return parameters;
}

std::string cipheredV(const fnd::Value& parameters, const std::string& action)
{
    return fnd::displayText(fnd::at(NetworkRequest::desWithDict(parameters, action), "v"));
}

std::string formField(const std::string& name, const std::string& value)
{
    return std::string("--") + kBoundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value
        + "\r\n";
}

std::string formEnd()
{
    return std::string("--") + kBoundary + "--\r\n";
}

std::string multipartType()
{
    return std::string("multipart/form-data; boundary=") + kBoundary;
}

// A dispatcher request of `action` with `parameters` and a PNG file part of `bytes`.
std::string withPicture(uint16_t port, const fnd::Value& parameters, const std::string& action, size_t bytes)
{
    std::string png = kPngSignature;
    png.resize(std::max(bytes, png.size()), 'x');
    const std::string body = formField("v", cipheredV(parameters, action)) + std::string("--") + kBoundary
        + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"load.png\"\r\nContent-Type: image/png\r\n\r\n"
        + png + "\r\n" + formEnd();
    return post(port, kDispatcher, multipartType(), body);
}

} // namespace

std::string projectQuery(uint16_t port, bool keepAlive)
{
    fnd::Value parameters = investorParameters();
    parameters["type"] = "1";
    for (const char* emptyEntry : {"keyWord", "fields", "citys", "raunds"})
        parameters[emptyEntry] = "";
    parameters["pageNo"] = 1;
    const std::string body = formField("v", cipheredV(parameters, "/project/query.json")) + formEnd();
    return post(port, kDispatcher, multipartType(), body, keepAlive);
}

std::string pushPoll(uint16_t port, const std::string& device)
{
    return jsonPost(port, "/push/poll.json", {{"device", device}, {"after", 0}});
}

std::string chatMessage(uint16_t port, size_t bytes)
{
    return jsonPost(port, "/chat/test/send.json",
                    {{"from", "lanjing_kefu"}, {"to", "lj13800000001"},
                     {"body", {{"type", 1}, {"text", std::string(bytes, 'x')}}}});
}

std::string pushBind(uint16_t port, const std::string& device, const std::string& alias)
{
    return jsonPost(port, "/push/bind.json", {{"device", device}, {"alias", alias}});
}

std::string pushMessage(uint16_t port, const std::string& alias, size_t bytes)
{
    return jsonPost(port, "/push/test/send.json",
                    {{"alias", alias}, {"title", "load"}, {"content", std::string(bytes, 'x')}});
}

std::string portraitUpload(uint16_t port, size_t bytes)
{
    return withPicture(port, investorParameters(), "/user/uploadHeadPortrait.json", bytes);
}

std::string registration(uint16_t port, const std::string& phone, size_t bytes)
{
    fnd::Value parameters = deviceParameters();
    parameters.update(fnd::Value {{"account", phone}, {"nickname", "负载"}, {"organization", "负载"},
                                  {"position", "负载"}, {"weixin", "load"}, {"phone", phone}});
    return withPicture(port, parameters, "/user/register.json", bytes);
}

std::string chunkedPictureHeader(uint16_t port)
{
    return "POST /chat/upload.json?username=lj13800000001&token=none HTTP/1.1\r\nHost: 127.0.0.1:"
        + std::to_string(port) + "\r\nContent-Type: image/png\r\nTransfer-Encoding: chunked\r\n\r\n";
}

} // namespace loadRequests
