/*
 * Provides the process's fetcher: by default an HttpFetcher, kept in g_fetcher, that passes each
 * GET to HttpClient::shared(); current() and install() go through g_fetcher.
 */
#include "Net/Fetcher.h"

#include "Foundation/Installed.h"
#include "Net/HttpClient.h"

namespace net {

namespace {

class HttpFetcher final : public Fetcher {
public:
    void get(const std::string& url, uint64_t maximumBodyBytes, Completion completion) override
    {
        // HttpClient takes the cap last, after the completion.
        HttpClient::shared().get(url, std::move(completion), maximumBodyBytes);
    }
};

constinit fnd::Installed<Fetcher> g_fetcher{
    "fetcher", []() -> std::shared_ptr<Fetcher> { return std::make_shared<HttpFetcher>(); }};

} // namespace

Fetcher& Fetcher::current()
{
    return g_fetcher.current();
}

void Fetcher::install(std::shared_ptr<Fetcher> fetcher)
{
    g_fetcher.install(std::move(fetcher));
}

} // namespace net
