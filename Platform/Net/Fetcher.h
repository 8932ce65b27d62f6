#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include "Net/HttpResult.h"

namespace net {

// The seam under image and page loading: a GET whose result comes back once,
// on the main queue, never inside get(). The process has one current fetcher:
// the HTTP one (HttpClient::shared()), unless the test host installs a
// scripted one.
class Fetcher {
public:
    using Completion = std::function<void(const HttpResult&)>;

    virtual ~Fetcher() = default;

    // The fetcher in use; made on first use. Main thread only.
    static Fetcher& current();
    // Installs `fetcher` (nullptr restores the HTTP one). Main thread only.
    static void install(std::shared_ptr<Fetcher> fetcher);

    // With `maximumBodyBytes` (kUnboundedBody: no cap) a reply whose body is stated to be
    // longer, or grows longer, fails with HttpResult::tooLarge, its body
    // not read past the cap.
    virtual void get(const std::string& url, uint64_t maximumBodyBytes, Completion completion) = 0;
};

} // namespace net
