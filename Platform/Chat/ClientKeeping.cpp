#include "Chat/Client.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Chat/ClientSession.h"
#include "Foundation/Log.h"
#include "Foundation/Timer.h"

// Keeping: what a session sends and receives goes to its store on the
// client's queue (SessionStore.h). What the store cannot write yet (a full
// disk, a read-only folder, no store at all) is still sent, shown and
// answered for from memory, and written once the store can write: with the
// session's next write, or by a try of its own after a pause that grows
// from 2 to 10 seconds while the writes fail.
namespace chat {

namespace {

constexpr double kFirstRewritePause = 2;
constexpr double kLongestRewritePause = 10;

} // namespace

void Client::keep(const std::shared_ptr<Session>& session, std::shared_ptr<const Message> message,
                  MessageWrite::Kind kind, std::function<void()> then)
{
    session->messages->keep(std::move(message), kind);
    std::weak_ptr<Session> weak = session;
    inBackground([messages = session->messages] { return messages->writeWaiting(); },
                 [this, weak, then = std::move(then)](SessionStore::Writing writing) {
                     std::shared_ptr<Session> alive = weak.lock();
                     if (!alive || alive != m_session)
                         return;
                     afterWriting(alive, writing.waits, writing.opened);
                     if (then)
                         then();
                 });
}

void Client::received(const std::shared_ptr<Session>& session, fnd::Value messages)
{
    // Read and kept off the main thread (and the wire form freed there);
    // heard of on it, unless the session ended meanwhile.
    inBackground(
        [store = session->messages, self = m_username, messages = std::move(messages)]() mutable {
            std::vector<Message> delivered;
            for (const fnd::Value& wire : messages)
                if (std::optional<Message> message = receivedMessage(wire, self))
                    delivered.push_back(std::move(*message));
            messages = fnd::Value();
            return store->receive(std::move(delivered));
        },
        [this, session](std::pair<MessageBatch, bool> received) {
            if (m_session == session) {
                afterWriting(session, received.second, false);
                announce(received.first);
            }
            // The client's hold on the batch ends on its queue: a delivery of
            // thousands that no listener kept is freed there, not here.
            queue().async([fresh = std::move(received.first)] {});
        });
}

void Client::afterWriting(const std::shared_ptr<Session>& session, bool waits, bool opened)
{
    if (opened) {
        fnd::log("chat: the message store opened; what waited is written to it");
        resendUnfinished(session);
    }
    StoreRetry& retry = session->storeRetry;
    if (!waits) {
        retry.failures = 0;
        return;
    }
    if (retry.timer && retry.timer->isValid())
        return;
    ++retry.failures;
    const double pause =
        std::min(kLongestRewritePause, kFirstRewritePause * std::pow(2.0, std::max(0, retry.failures - 1)));
    retry.timer = fnd::Timer::schedule(
        pause, false,
        [this, alive = std::weak_ptr<const int>(m_lifetime), weak = std::weak_ptr<Session>(session)](fnd::Timer&) {
            std::shared_ptr<Session> session = weak.lock();
            if (alive.lock() && session && session == m_session)
                writeAgainLater(session);
        },
        fnd::RunLoop::Mode::Common);
}

void Client::writeAgainLater(const std::shared_ptr<Session>& session)
{
    std::weak_ptr<Session> weak = session;
    inBackground([messages = session->messages] { return messages->writeWaiting(); },
                 [this, weak](SessionStore::Writing writing) {
                     std::shared_ptr<Session> alive = weak.lock();
                     if (alive && alive == m_session)
                         afterWriting(alive, writing.waits, writing.opened);
                 });
}

} // namespace chat
