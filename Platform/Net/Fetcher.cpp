#include "Net/Fetcher.h"

#include "Foundation/ProcessReset.h"
#include "Net/HttpClient.h"

namespace net {

namespace {

class HttpFetcher final : public Fetcher {
public:
    void get(const std::string& url, uint64_t maximumBodyBytes, Completion completion) override
    {
        HttpClient::shared().get(url, std::move(completion), maximumBodyBytes);
    }
};

std::shared_ptr<Fetcher>& installed()
{
    static std::shared_ptr<Fetcher> fetcher;
    [[maybe_unused]] static const bool registered = fnd::ProcessReset::add("fetcher", [] { fetcher.reset(); });
    return fetcher;
}

} // namespace

Fetcher& Fetcher::current()
{
    std::shared_ptr<Fetcher>& fetcher = installed();
    if (!fetcher)
        fetcher = std::make_shared<HttpFetcher>();
    return *fetcher;
}

void Fetcher::install(std::shared_ptr<Fetcher> fetcher)
{
    installed() = std::move(fetcher);
}

} // namespace net
