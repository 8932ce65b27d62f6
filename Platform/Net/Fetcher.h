#pragma once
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

    virtual void get(const std::string& url, Completion completion) = 0;
};

} // namespace net
