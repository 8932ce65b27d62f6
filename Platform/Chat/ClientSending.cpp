/*
 * Sends the client's own messages and sends them again, through a chain of steps, each of which
 * checks that its session is still the client's current one before going on. sendMessage and
 * resend store the message, then call deliver. deliver uploads a local picture first through
 * uploadPicture, then hands the message to sendToService. sendToService may try again once after
 * no reply and once after a refused session is renewed. Results reach finishSend through
 * reportSent or reportUnsent. finishSend stores the outcome, tells listeners, calls the
 * completion, and lists sends that failed for want of a log-in in awaitingLogIn, which
 * sendAwaiting walks one message at a time.
 */
#include "Chat/Client.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "Chat/ChatListener.h"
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

// True only for a failed result whose error is SessionRefused. Checking ok() first means error()
// is read only on failures.
bool isSessionRefused(const Result& result)
{
    return !result.ok() && result.error().code == Error::Code::SessionRefused;
}

// A send that failed for want of a log-in, which goes again once there is one.
bool waitsForLogIn(const Result& result)
{
    // Reads error() without checking ok(), so callers check ok() first, as both callers here do.
    return result.error().code == Error::Code::NotLoggedIn || result.error().code == Error::Code::SessionRefused;
}

// Whether a send due by `deadline` may still go once more.
bool hasTimeLeft(std::chrono::steady_clock::time_point deadline)
{
    // A deadline 0.4 s away gives 0.4 < 0.5, so no further attempt is made. A deadline already
    // passed gives a negative count, which is likewise false.
    return std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count() >= kShortestResendSeconds;
}

bool needsUpload(const Message& message)
{
    // An image with a local file but no remote address must be uploaded first. Once uploadPicture
    // sets remoteURL on its copy, that copy passes straight on to the service.
    return message.body.type == BodyType::Image && message.body.remoteURL.empty() && !message.body.localPath.empty();
}

} // namespace

// Fills in sender, conversation and time only where the caller left them empty or zero, then
// freezes the message as one shared const copy for all later steps. It returns that message with
// status Delivering before the send ends; the result reaches done later on the main queue.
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
    // Only while logged in is the message marked as sending and delivered. Delivery starts from
    // keep's completion, after the insert.
    if (session && m_loggedIn) {
        session->sending.insert(sending->messageId);
        keep(session, sending, MessageWrite::Kind::Insert, [this, session, sending, done = std::move(done)]() mutable {
            deliver(session, sending, std::move(done));
        });
        return *sending;
    }
    // Kept failed (the account's log-in is being tried again), or not kept at all without an account.
    if (session)
        keep(session, sending, MessageWrite::Kind::Insert);
    reportUnsent(session, sending, std::move(done));
    return *sending;
}

bool Client::resendMessage(const std::string& messageId, SendCompletion done)
{
    // Without a session nothing is found: a kept message means there is one.
    std::optional<Message> kept = message(messageId);
    // Only outgoing messages are resent. False means the message was not found or was a received
    // one.
    if (!kept || kept->direction != MessageDirection::Send)
        return false;
    resend(m_session, std::move(*kept), std::move(done));
    return true;
}

// Stored as an update rather than an insert, since the message is already kept. When not logged
// in, the resend fails at once without touching the store or the sending set.
void Client::resend(const std::shared_ptr<Session>& session, Message message, SendCompletion done)
{
    message.status = MessageStatus::Delivering;
    auto sending = std::make_shared<const Message>(std::move(message));
    if (!m_loggedIn) {
        reportUnsent(session, sending, std::move(done));
        return;
    }
    session->sending.insert(sending->messageId);
    keep(session, sending, MessageWrite::Kind::Update, [this, session, sending, done = std::move(done)]() mutable {
        deliver(session, sending, std::move(done));
    });
}

// Sends only the first id that still waits and hands the rest to that send's completion, so
// waiting messages go one at a time, in the order they failed. Ids skipped as sent, deleted or
// already on the way are dropped from the list.
void Client::sendAwaiting(const std::shared_ptr<Session>& session, std::vector<std::string> ids)
{
    for (auto id = ids.begin(); id != ids.end(); ++id) {
        std::optional<Message> waiting = session->messages->message(*id);
        // Sent or deleted meanwhile, or on its way after a tap on its mark.
        if (!waiting || waiting->status != MessageStatus::Failed || session->sending.count(*id) > 0)
            continue;
        // The count includes this message. With ids a, b and c where a is skipped, sending b logs
        // 2 waiting.
        fnd::logf("chat: a message that waited for the log-in is sent (%zu waiting)",
                  static_cast<size_t>(ids.end() - id));
        Message shown = *waiting;
        shown.status = MessageStatus::Delivering;
        // Listeners see Delivering at once, since resend only stores the change and the send
        // itself runs later.
        notify([&shown](ChatListener& listener) { listener.messageStatusDidChange(shown); });
        std::weak_ptr<Session> weak = session;
        resend(session, std::move(*waiting),
               [this, weak, rest = std::vector<std::string>(id + 1, ids.end())](const Message&,
                                                                                 const Result& result) mutable {
                   std::shared_ptr<Session> alive = weak.lock();
                   // A completion for a session that has been replaced stops the walk.
                   if (!alive || alive != m_session)
                       return;
                   // Failed again for want of a log-in: the rest wait behind it for the next.
                   if (!result.ok() && waitsForLogIn(result)) {
                       alive->awaitingLogIn.insert(alive->awaitingLogIn.end(), rest.begin(), rest.end());
                       return;
                   }
                   sendAwaiting(alive, std::move(rest));
               });
        return;
    }
}

void Client::reportUnsent(const std::shared_ptr<Session>& session, std::shared_ptr<const Message> message,
                          SendCompletion done)
{
    std::weak_ptr<const int> alive = m_lifetime;
    std::weak_ptr<Session> weak = session;
    // Reports on the main queue, so done never runs inside sendMessage. Only the client's lifetime
    // is checked here: when the session is gone, finishSend skips the store but still tells
    // listeners and done.
    fnd::mainQueue().async([this, alive, weak, message = std::move(message), done = std::move(done)] {
        if (alive.lock())
            finishSend(weak.lock(), *message,
                       Error{Error::Code::NotLoggedIn, "not logged in to the messaging service"}, done);
    });
}

void Client::reportSent(const std::weak_ptr<Session>& session, std::shared_ptr<const Message> message,
                        const Result& result, SendCompletion done)
{
    // Unlike reportUnsent, a result for a session that is no longer current is dropped, and done
    // is not called.
    fnd::mainQueue().async([this, session, message = std::move(message), result, done = std::move(done)] {
        if (auto alive = session.lock(); alive && alive == m_session)
            finishSend(alive, *message, result, done);
    });
}

void Client::finishSend(const std::shared_ptr<Session>& session, const Message& message, const Result& result,
                        SendCompletion done)
{
    auto finished = std::make_shared<Message>(message);
    finished->status = result.ok() ? MessageStatus::Delivered : MessageStatus::Failed;
    if (!result.ok())
        fnd::log("chat: a message was not sent: " + result.error().description);
    // Store work and bookkeeping happen only for the current session. Listeners and done are told
    // in every case.
    if (session && session == m_session) {
        session->sending.erase(finished->messageId);
        keep(session, finished, MessageWrite::Kind::Update);
        std::vector<std::string>& awaiting = session->awaitingLogIn;
        // The find keeps an id from being listed twice when the same message fails for a log-in
        // again.
        if (!result.ok() && waitsForLogIn(result)
            && std::find(awaiting.begin(), awaiting.end(), finished->messageId) == awaiting.end())
            awaiting.push_back(finished->messageId);
    }
    notify([&finished](ChatListener& listener) { listener.messageStatusDidChange(*finished); });
    if (done)
        done(*finished, result);
}

void Client::deliver(const std::shared_ptr<Session>& session, std::shared_ptr<const Message> message,
                     SendCompletion done)
{
    if (needsUpload(*message)) {
        uploadPicture(session, std::move(message), std::move(done));
        return;
    }
    std::weak_ptr<Session> weak = session;
    // The deadline is set once, m_timeoutSeconds from now on the steady clock. Every retry in
    // sendToService shares it, so the retries together stay within one time-out. A picture upload
    // comes before this point, so its time is not counted against it.
    const auto deadline = SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                                   std::chrono::duration<double>(m_timeoutSeconds));
    sendToService(weak, message, deadline, SendRetries{},
                  [this, weak, message, done = std::move(done)](const Result& result) mutable {
                      reportSent(weak, message, result, std::move(done));
                  });
}

// mayRenew allows one renewal of a refused session. The retry after a renewal passes false, so a
// second refusal is reported.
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
                     // A picture that cannot be read fails as InvalidInput without asking the
                     // service.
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
                             // An upload the service took confirms a freshly renewed token and
                             // clears the renewal pause.
                             if (alive && result.ok())
                                 sessionAccepted(alive, token);
                             const std::string url = fnd::displayText(fnd::at(reply, "url"));
                             // A success without an address is reported as BadReply; a failure is
                             // reported as itself.
                             if (!result.ok() || url.empty() || !alive) {
                                 reportSent(weak, message,
                                            result.ok() ? Result(Error{Error::Code::BadReply, "no picture address"})
                                                        : result,
                                            std::move(done));
                                 return;
                             }
                             auto uploaded = std::make_shared<Message>(*message);
                             uploaded->body.remoteURL = url;
                             // The copy carrying the remote address is what reaches finishSend, so
                             // that address is stored with the outcome.
                             deliver(alive, std::move(uploaded), std::move(done));
                         });
                 });
}

// Builds the request body on the client's queue from the session form taken now, then sends it on
// the main thread with the time left to the deadline. retries holds two allowances: a resend after
// no reply and a renewal after a refusal. Each is cleared once used, so each kind of retry happens
// at most once per send.
void Client::sendToService(const std::weak_ptr<Session>& session, std::shared_ptr<const Message> message,
                           SteadyClock::time_point deadline, SendRetries retries,
                           std::function<void(const Result&)> finished)
{
    std::shared_ptr<Session> current = session.lock();
    // A session already gone ends the send here, without calling finished.
    if (!current)
        return;
    inBackground(
        [form = sessionForm(current->username, current->token), message]() mutable {
            form["message"] = wireForm(*message);
            return form;
        },
        [this, session, message, deadline, retries, token = current->token,
         finished = std::move(finished)](fnd::Value body) mutable {
            // Recomputed on each attempt. With a 30 s deadline and 12 s already spent, the
            // transport gets 18 s.
            const double seconds = std::chrono::duration<double>(deadline - SteadyClock::now()).count();
            transport().send(
                "send", std::move(body), seconds,
                [this, session, message, deadline, retries, token, finished = std::move(finished)](
                    const Result& result, const fnd::Value&) mutable {
                    // Only Unreachable counts as no reply; other failures are not resent.
                    const bool noReply = !result.ok() && result.error().code == Error::Code::Unreachable;
                    auto alive = session.lock();
                    const bool current = alive && alive == m_session;
                    if (current && result.ok())
                        sessionAccepted(alive, token);
                    if (noReply && retries.resendAfterNoReply && hasTimeLeft(deadline) && current) {
                        fnd::log("chat: a send got no reply; sending it once more");
                        retries.resendAfterNoReply = false;
                        sendToService(session, message, deadline, retries, std::move(finished));
                        return;
                    }
                    // The renewal's callback sends again only if the session was renewed and at
                    // least half a second is left. Otherwise the original refusal is reported.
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
