#include "support/StandInForwarding.h"

#include <httplib.h>
#include <optional>
#include "Foundation/RunLoop.h"
#include "Net/Url.h"

namespace {

// The path and query of `url`, as the stand-in serves them.
std::string pathOf(const std::string& url)
{
    std::optional<net::Url> parsed = net::parseUrl(url);
    if (!parsed)
        return "/";
    // The query, when there is one, is joined back on after a "?".
    return parsed->query.empty() ? parsed->path : parsed->path + "?" + parsed->query;
}

net::HttpResult resultOf(const httplib::Result& answer)
{
    // A refused connection or other transport error has no response, so it becomes a no-reply
    // result carrying httplib's error text.
    if (!answer)
        return net::HttpResult::noReply("the stand-in did not answer: " + httplib::to_string(answer.error()));
    return net::HttpResult::fromStatus(answer->status, answer->body);
}

template <typename Completion>
void answerLater(Completion completion, net::HttpResult result)
{
    // A null completion is dropped without queuing anything.
    if (!completion)
        return;
    fnd::RunLoop::main().async(
        [completion = std::move(completion), result = std::move(result)] { completion(result); });
}

} // namespace

void StandInForwarding::postForm(const std::string& url, const std::vector<net::FormPart>& parts,
                                 net::Transport::Completion completion)
{
    httplib::MultipartFormDataItems form;
    for (const net::FormPart& part : parts)
        form.push_back({part.name, part.data, part.fileName.value_or(""), part.contentType});
    // Each call makes a new client, so no connection is kept between requests.
    httplib::Client client("127.0.0.1", m_port);
    answerLater(std::move(completion), resultOf(client.Post(pathOf(url), form)));
}

void StandInForwarding::get(const std::string& url, uint64_t maximumBodyBytes, net::Fetcher::Completion completion)
{
    httplib::Client client("127.0.0.1", m_port);
    net::HttpResult result = resultOf(client.Get(pathOf(url)));
    // Zero means no limit. With a limit of 4096, a 5000-byte body is replaced by a too-large
    // result that keeps the status. The check runs only after the whole body has arrived.
    if (maximumBodyBytes > 0 && result.body.size() > maximumBodyBytes)
        result = net::HttpResult::tooLarge(result.status, maximumBodyBytes);
    answerLater(std::move(completion), std::move(result));
}
