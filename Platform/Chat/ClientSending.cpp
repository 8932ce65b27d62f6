#include "Chat/Client.h"

#include <chrono>
#include <utility>

#include "Chat/ClientSession.h"
#include "Chat/Store.h"
#include "Chat/Transport.h"
#include "Foundation/DispatchQueue.h"
#include "Foundation/Files.h"
#include "Foundation/Log.h"
#include "Net/ImageLoader.h"

// Sending: a message is stored first, then its wire form is made (or its
// picture read) on the client's queue and handed to the transport; its end
// is stored, told and reported on the main queue.
namespace chat {

namespace {

// A resend with less time than this left would only run into the time-out.
constexpr double kShortestResendSeconds = 0.5;
// A picture to send is no larger than any the application shows (and the
// service takes).
constexpr size_t kMaximumPictureBytes = net::ImageLoader::kMaximumBodyBytes;

bool isSessionRefused(const Result& result)
{
    return !result.ok() && result.error().code == Error::Code::SessionRefused;
}

// Whether a send due by `deadline` may still go once more.
bool hasTimeLeft(std::chrono::steady_clock::time_point deadline)
{
    return std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count() >= kShortestResendSeconds;
}

bool needsUpload(const Message& message)
{
    return message.body.type == BodyType::Image && message.body.remoteURL.empty() && !message.body.localPath.empty();
}

} // namespace

void Client::keep(const std::shared_ptr<Session>& session, std::shared_ptr<const Message> message, StoreWrite write,
                  std::function<void()> then)
{
    session->unwritten.keep(message);
    std::weak_ptr<Session> weak = session;
    inBackground(
        [weak, store = session->store, message = std::move(message), write] {
            if (store && write == StoreWrite::Insert)
                store->insertMessage(*message);
            else if (store)
                store->updateMessage(*message);
            if (std::shared_ptr<Session> alive = weak.lock())
                alive->unwritten.written(message);
        },
        [this, weak, then = std::move(then)] {
            if (std::shared_ptr<Session> alive = weak.lock(); alive && alive == m_session && then)
                then();
        });
}

Message Client::sendMessage(Message message, SendCompletion done)
{
    message.direction = MessageDirection::Send;
    message.status = MessageStatus::Delivering;
    message.isRead = true;
    if (message.from.empty())
        message.from = m_username;
    if (message.conversationId.empty())
        message.conversationId = message.to;
    if (message.timestamp == 0)
        message.timestamp = nowMilliseconds();
    auto sending = std::make_shared<const Message>(std::move(message));
    std::shared_ptr<Session> session = m_session;
    if (!session || !m_loggedIn) {
        reportUnsent(sending, std::move(done));
        return *sending;
    }
    keep(session, sending, StoreWrite::Insert, [this, session, sending, done = std::move(done)]() mutable {
        deliver(session, sending, std::move(done));
    });
    return *sending;
}

bool Client::resendMessage(const std::string& messageId, SendCompletion done)
{
    // Without a session nothing is found: a stored message means there is one.
    std::optional<Message> stored = message(messageId);
    if (!stored || stored->direction != MessageDirection::Send)
        return false;
    stored->status = MessageStatus::Delivering;
    auto sending = std::make_shared<const Message>(std::move(*stored));
    std::shared_ptr<Session> session = m_session;
    keep(session, sending, StoreWrite::Update, [this, session, sending, done = std::move(done)]() mutable {
        deliver(session, sending, std::move(done));
    });
    return true;
}

void Client::reportUnsent(std::shared_ptr<const Message> message, SendCompletion done)
{
    std::weak_ptr<const int> alive = m_lifetime;
    fnd::mainQueue().async([this, alive, message = std::move(message), done = std::move(done)] {
        if (alive.lock())
            finishSend(*message, Error{Error::Code::NotLoggedIn, "not logged in to the messaging service"}, done);
    });
}

void Client::reportSent(const std::weak_ptr<Session>& session, std::shared_ptr<const Message> message,
                        const Result& result, SendCompletion done)
{
    fnd::mainQueue().async([this, session, message = std::move(message), result, done = std::move(done)] {
        if (auto alive = session.lock(); alive && alive == m_session)
            finishSend(*message, result, done);
    });
}

void Client::deliver(const std::shared_ptr<Session>& session, std::shared_ptr<const Message> message,
                     SendCompletion done)
{
    if (needsUpload(*message)) {
        uploadPicture(session, std::move(message), std::move(done));
        return;
    }
    std::weak_ptr<Session> weak = session;
    const auto deadline = SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                                   std::chrono::duration<double>(m_timeoutSeconds));
    sendToService(weak, message, deadline, SendRetries{},
                  [this, weak, message, done = std::move(done)](const Result& result) mutable {
                      reportSent(weak, message, result, std::move(done));
                  });
}

void Client::uploadPicture(const std::shared_ptr<Session>& session, std::shared_ptr<const Message> message,
                           SendCompletion done, bool mayRenew)
{
    std::weak_ptr<Session> weak = session;
    // Only a regular file of the picture's size is read: a FIFO put in its
    // place would hold the reading, and a link to a device would never end.
    inBackground([path = message->body.localPath] { return fnd::readStoredFile(path, kMaximumPictureBytes); },
                 [this, weak, message, done = std::move(done), mayRenew](fnd::FileRead picture) mutable {
                     std::shared_ptr<Session> alive = weak.lock();
                     if (!alive || alive != m_session)
                         return;
                     if (!picture.contents) {
                         fnd::log("chat: the picture to send is not read: " + picture.problem);
                         reportSent(weak, message, Error{Error::Code::InvalidInput, "the picture to send is gone"},
                                    std::move(done));
                         return;
                     }
                     transport().upload(
                         std::move(*picture.contents), "image/jpeg", sessionForm(alive->username, alive->token),
                         m_timeoutSeconds,
                         [this, weak, message, done, mayRenew, token = alive->token](const Result& result,
                                                                                     const fnd::Value& reply) mutable {
                             std::shared_ptr<Session> alive = weak.lock();
                             if (alive && mayRenew && isSessionRefused(result)) {
                                 renewSession(alive, token,
                                              [this, weak, message, done, result](bool renewed) mutable {
                                                  std::shared_ptr<Session> alive = weak.lock();
                                                  if (renewed && alive)
                                                      uploadPicture(alive, message, std::move(done), false);
                                                  else
                                                      reportSent(weak, message, result, std::move(done));
                                              });
                                 return;
                             }
                             const std::string url = fnd::displayText(fnd::at(reply, "url"));
                             if (!result.ok() || url.empty() || !alive) {
                                 reportSent(weak, message,
                                            result.ok() ? Result(Error{Error::Code::BadReply, "no picture address"})
                                                        : result,
                                            std::move(done));
                                 return;
                             }
                             auto uploaded = std::make_shared<Message>(*message);
                             uploaded->body.remoteURL = url;
                             deliver(alive, std::move(uploaded), std::move(done));
                         });
                 });
}

void Client::sendToService(const std::weak_ptr<Session>& session, std::shared_ptr<const Message> message,
                           SteadyClock::time_point deadline, SendRetries retries,
                           std::function<void(const Result&)> finished)
{
    std::shared_ptr<Session> current = session.lock();
    if (!current)
        return;
    inBackground(
        [form = sessionForm(current->username, current->token), message]() mutable {
            form["message"] = wireForm(*message);
            return form;
        },
        [this, session, message, deadline, retries, token = current->token,
         finished = std::move(finished)](fnd::Value body) mutable {
            const double seconds = std::chrono::duration<double>(deadline - SteadyClock::now()).count();
            transport().send(
                "send", std::move(body), seconds,
                [this, session, message, deadline, retries, token, finished = std::move(finished)](
                    const Result& result, const fnd::Value&) mutable {
                    const bool noReply = !result.ok() && result.error().code == Error::Code::Unreachable;
                    auto alive = session.lock();
                    const bool current = alive && alive == m_session;
                    if (noReply && retries.resendAfterNoReply && hasTimeLeft(deadline) && current) {
                        fnd::log("chat: a send got no reply; sending it once more");
                        retries.resendAfterNoReply = false;
                        sendToService(session, message, deadline, retries, std::move(finished));
                        return;
                    }
                    if (isSessionRefused(result) && retries.renewRefusedSession && current) {
                        retries.renewRefusedSession = false;
                        renewSession(alive, token,
                                     [this, session, message, deadline, retries, result,
                                      finished = std::move(finished)](bool renewed) mutable {
                                         if (renewed && hasTimeLeft(deadline))
                                             sendToService(session, message, deadline, retries, std::move(finished));
                                         else
                                             finished(result);
                                     });
                        return;
                    }
                    finished(result);
                });
        });
}

} // namespace chat
