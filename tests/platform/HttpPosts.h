#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include "Net/HttpClient.h"

// The two ways HttpClient posts, for tests that must hold for both: a
// multipart form (the API's requests) and a body as it is (the messaging and
// push services' JSON). `maximumBodyBytes` is the reply's cap (0: none).
struct HttpPostKind {
    using Send = std::function<void(net::HttpClient&, const std::string& url, net::HttpClient::Completion,
                                    uint64_t maximumBodyBytes)>;

    const char* name;
    Send send;
};

inline const HttpPostKind kHttpPostKinds[] = {
    {"form",
     [](net::HttpClient& client, const std::string& url, net::HttpClient::Completion done, uint64_t cap) {
         client.post(url, {net::FormPart::field("v", "0011")}, std::move(done), cap);
     }},
    {"body",
     [](net::HttpClient& client, const std::string& url, net::HttpClient::Completion done, uint64_t cap) {
         client.postBody(url, "application/json", R"({"a":1})", net::HttpClient::Timeouts{}, std::move(done), cap);
     }},
};
