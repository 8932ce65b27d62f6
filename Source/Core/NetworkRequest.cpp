#include "Core/NetworkRequest.h"

#include <vector>
#include "Core/LWDES.h"
#include "Core/RequestParameters.h"
#include "Core/RequestText.h"
#include "Foundation/Date.h"
#include "Foundation/DateFormatter.h"
#include "Foundation/Device.h"
#include "Foundation/DispatchQueue.h"
#include "Foundation/Log.h"
#include "Foundation/ProcessReset.h"
#include "Foundation/RunLoop.h"
#include "Foundation/Timer.h"
#include "Graphics/Image.h"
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

using AddedGroups = std::initializer_list<const AddedParameters*>;

// The added parameters in their order, each replaced in place by the caller's
// entry of the same key, then the caller's other entries in their order: the
// text of a parameter set built by insertion, where a later insertion with
// the same key replaces the earlier value.
std::string requestText(const std::string& path, AddedGroups added, const fnd::Value& entries)
{
    const bool hasEntries = entries.is_object() && !entries.empty();
    RequestText text(path);
    for (const AddedParameters* group : added) {
        for (const AddedParameter& parameter : *group) {
            auto replaced = hasEntries ? entries.find(parameter.key) : entries.end();
            if (hasEntries && replaced != entries.end())
                text.add(parameter.key, *replaced);
            else
                text.addEscaped(parameter.key, parameter.escapedValue);
        }
    }
    if (!hasEntries)
        return text.text();
    for (const auto& [key, value] : entries.items()) {
        bool wasAdded = false;
        for (const AddedParameters* group : added) {
            for (const AddedParameter& parameter : *group)
                wasAdded = wasAdded || parameter.key == key;
        }
        if (!wasAdded)
            text.add(key, value);
    }
    return text.text();
}

std::string cipherText(const std::string& text)
{
    return LWDES::desStringFromString(text, kDESKey);
}

std::vector<net::FormPart> formParts(std::string v, const std::string& path,
                                     const std::shared_ptr<const gfx::Image>& image, bool withImage)
{
    std::vector<net::FormPart> parts {net::FormPart::field("v", std::move(v))};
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

// Replies are parsed on a worker of their own, so a large one holds neither
// the main thread nor another reply that arrived before it: they reach their
// completions in the order they arrived.
fnd::DispatchQueue& replyQueue()
{
    static const std::shared_ptr<fnd::DispatchQueue> queue = fnd::DispatchQueue::createSerial("replies");
    return *queue;
}

// Parses `body` and runs the block's preparation off the main thread, then
// calls `block` with the reply on the main queue; the reply is freed off the
// main thread again.
void deliverReply(replyBlock block, std::string body)
{
    replyQueue().async([block = std::move(block), body = std::move(body)]() mutable {
        fnd::Value reply = fnd::parseJSON(body).value_or(fnd::Value());
        body = std::string();
        block.prepare(reply);
        fnd::RunLoop::main().postFromAnyThread([block = std::move(block), reply = std::move(reply)]() mutable {
            block(reply);
            block.settle(RequestOutcome::Replied);
            // Freeing a large reply is work too: the worker does it, in the
            // task itself rather than wherever the task is let go.
            replyQueue().async([spent = std::move(reply)]() mutable { spent = fnd::Value(); });
        });
    });
}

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
            // The connection opens well within the time-out, or fails first:
            // a change still unanswered by now has gone out.
            self->settle(self->m_block.isChange() ? RequestOutcome::ReplyLost : RequestOutcome::TimedOut);
        });
    }

    void finish(net::HttpResult result)
    {
        if (m_settled) {
            fnd::log(m_path + ": reply after the time-out dropped");
            return;
        }
        if (!result.succeeded()) {
            fnd::log(m_failurePrefix + result.error);
            settle(failureOutcome(result));
            return;
        }
        // Marked first: the reply has arrived, and the time-out must not fire
        // while it is parsed or while its handler turns the run loop (the
        // messaging log-in at sign-in).
        m_settled = true;
        stopTimer();
        deliverReply(std::move(m_block), std::move(result.body));
    }

private:
    RequestOutcome failureOutcome(const net::HttpResult& result) const
    {
        if (result.status != 0)
            return RequestOutcome::Refused;
        return result.failure == net::HttpFailure::LostAfterSending && m_block.isChange() ? RequestOutcome::ReplyLost : RequestOutcome::TransportFailure;
    }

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
void send(const std::string& path, const std::string& text, const std::shared_ptr<const gfx::Image>& image,
          bool withImage, replyBlock block, std::string failurePrefix)
{
    std::vector<net::FormPart> parts = formParts(cipherText(text), path, image, withImage);
    auto pending = std::make_shared<PendingRequest>(std::move(block), path, std::move(failurePrefix));
    pending->startTimer(pending);
    net::Transport::current().postForm(dispatcherAddress(), parts,
                                       [pending](net::HttpResult result) { pending->finish(std::move(result)); });
}

} // namespace

std::string NetworkRequest::baseAddress()
{
    return net::apiBaseAddress();
}

void NetworkRequest::PostLoginWithUlrString(const std::string& path, const fnd::Value& dictionary, replyBlock block)
{
    RequestParameters& added = RequestParameters::shared();
    send(path, requestText(path, {&added.device()}, dictionary), nullptr, false, std::move(block), "");
}

void NetworkRequest::PostRequestWithUrlString(const std::string& path, const fnd::Value& dictionary,
                                              replyBlock block, progressBlock)
{
    RequestParameters& added = RequestParameters::shared();
    const AddedParameters* user = added.user();
    std::string text = user ? requestText(path, {user, &added.device()}, dictionary) : requestText(path, {}, dictionary);
    send(path, text, nullptr, false, std::move(block), "");
}

void NetworkRequest::postResiterWithUrk(const std::string& path, const fnd::Value& dictionary,
                                        std::shared_ptr<const gfx::Image> image, replyBlock block)
{
    RequestParameters& added = RequestParameters::shared();
    send(path, requestText(path, {&added.device()}, dictionary), image, true, std::move(block), "error ");
}

void NetworkRequest::PostDataWithUrlString(const std::string& path, const fnd::Value& dictionary,
                                           std::shared_ptr<const gfx::Image> image, replyBlock block)
{
    RequestParameters& added = RequestParameters::shared();
    const AddedParameters* user = added.user();
    if (!user) {
        fnd::log(path + " not sent: nobody is signed in");
        notSent(std::move(block));
        return;
    }
    send(path, requestText(path, {user, &added.device()}, dictionary), image, true, std::move(block), "");
}

fnd::Value NetworkRequest::desWithDict(const fnd::Value& params, const std::string& API)
{
    return fnd::Value {{"v", cipherText(requestText(API, {}, params))}};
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
