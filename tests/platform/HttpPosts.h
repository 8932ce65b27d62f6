#pragma once
#include <functional>
#include <string>
#include "Net/HttpClient.h"

// The two ways HttpClient posts, for tests that must hold for both: a
// multipart form (the API's requests) and a body as it is (the messaging and
// push services' JSON).
struct HttpPostKind {
    using Send = std::function<void(net::HttpClient&, const std::string& url, net::HttpClient::Completion)>;

    const char* name;
    Send send;
};

inline const HttpPostKind kHttpPostKinds[] = {
    {"form", [](net::HttpClient& client, const std::string& url, net::HttpClient::Completion done) {
         client.post(url, {net::FormPart::field("v", "0011")}, std::move(done));
     }},
    {"body", [](net::HttpClient& client, const std::string& url, net::HttpClient::Completion done) {
         client.postBody(url, "application/json", R"({"a":1})", net::HttpClient::Timeouts{}, std::move(done));
     }},
};
