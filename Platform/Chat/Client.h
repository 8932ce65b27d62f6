#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>
#include "Chat/Conversation.h"
#include "Chat/Message.h"
#include "Chat/Result.h"
#include "Chat/Store.h"
#include "Foundation/Value.h"

namespace fnd {
class DispatchQueue;
}
namespace gfx {
class Image;
}

namespace chat {

class ChatListener;
class Transport;

// The messaging client, one per process (shared()): initialisation with the
// application key, log-in and log-out, the automatic log-in option, and for
// the logged-in account its conversations and messages, kept in a store of
// its own (one SQLite database per account under Paths::chat(), opened at
// log-in and closed at log-out) and exchanged with the service through a
// Transport.
//
// Threads: everything runs on the main thread, except the reads marked "any
// thread" (the messages tab fetches its conversations on a queue of its own)
// and the work a message's size makes long, which the client's own serial
// queue does in order: a delivery's messages are read from their wire form
// and written there, and the listeners hear of them on the main queue once
// they are stored (or, when the store cannot write, kept in memory to be
// written later: SessionStore.h), so a delivery of thousands of messages
// does not hold the main thread; a message being sent is written there (and until then
// answered for from memory), its wire form made and its picture read there,
// so a text of megabytes does not hold it either. The messages an earlier
// session left being sent are looked for there at log-in too, and sent again
// once the main queue has them. A delivery reaches the listeners as one
// shared batch, not copied for each, and the client lets go of it on its
// queue, where a batch no listener kept is freed.
//
// Log-in and log-out return only once the service answered or the time-out
// passed, but they wait by turning the main run loop (RunLoop::runUntil): the
// window keeps drawing and main-queue tasks, timers and input run meanwhile.
// A caller must therefore expect its own screen's actions to run during the
// call, and guard what must not happen twice. The client guards itself: a
// log-in or log-out asked while another waits is refused with Busy.
class Client {
public:
    using SendCompletion = std::function<void(const Message& message, const Result& result)>;

    // The application's client, made on first use with the HTTP transport
    // and kept to the end of the process.
    static Client& shared();

    // A null transport means the HTTP transport configured from the
    // environment, made when first needed.
    explicit Client(std::shared_ptr<Transport> transport = nullptr);
    ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // Replaces the transport (the tests install a hub; nullptr goes back to
    // HTTP). Not during a call, and not while logged in.
    void setTransport(std::shared_ptr<Transport> transport);
    // How long log-in, log-out and a send wait for the service, in real seconds.
    void setTimeout(double seconds) { m_timeoutSeconds = seconds; }
    double timeout() const { return m_timeoutSeconds; }

    // Keeps the key for the calls that follow; an empty key is an error.
    Result initializeSDKWithOptions(const std::string& appKey);

    // An empty user name or password (absent ones included) fails at once,
    // without asking the service. On success the client is logged in as
    // `username`, its store is open, messages start arriving and those an
    // earlier session left being sent go again by id (the service keeps one
    // copy of each). When the service later refuses the session (it
    // restarted, say), the client logs in again with this account by itself
    // and repeats what was refused: a send by its id, so nothing is kept
    // twice, and receiving with the new session.
    //
    // A log-in the service refuses (a wrong password, an unknown user)
    // changes nothing. One it did not answer (no connection, an HTTP error,
    // the time-out) fails too, but when no session is logged in the account
    // stays the client's: its store opens, messages sent meanwhile are stored
    // failed (with their resend mark), and the client logs in again by
    // itself after pauses growing from 2 to 60 seconds; once it is logged in,
    // those messages go by their ids, in order, and receiving starts.
    Result login(const std::string& username, const std::string& password);

    // Ends the session and, when asked, has the service stop pushing to this
    // device. Whatever the service answers, and within the time-out, the
    // session ends here: receiving stops, the store closes and the automatic
    // log-in is switched off, so an unreachable service cannot keep a
    // signed-out user logged in; the answer is still reported. Without a
    // session there is nothing to ask: ok (a log-in being tried again stops).
    Result logout(bool unbindDeviceToken);

    // Whether the application wants log-in to happen without asking again.
    // Kept in the user defaults, so it survives a relaunch.
    bool isAutoLogin() const;
    void setIsAutoLogin(bool isAutoLogin);

    bool isLoggedIn() const { return m_loggedIn; }
    // The logged-in user name, or the one being logged in again after a
    // failed log-in; empty when logged out.
    const std::string& currentUsername() const { return m_username; }

    // Conversations of the logged-in account (none when logged out), those
    // the store could not keep yet counted in. Any thread.
    std::vector<Conversation> getAllConversations() const;
    // The conversation, made (empty, and kept) when absent and asked to;
    // nullopt for an empty id or without a session. Any thread.
    std::optional<Conversation> getConversation(const std::string& conversationId, ConversationType type,
                                                bool createIfNotExist);
    bool deleteConversation(const std::string& conversationId, bool deleteMessages);
    // Unread messages in all conversations. Any thread.
    long totalUnreadCount() const;

    // Up to `count` messages before `beforeMessageId` (the newest when empty),
    // oldest first, those the store could not keep yet among them. Any thread.
    std::vector<Message> loadMessages(const std::string& conversationId, const std::string& beforeMessageId,
                                      int count) const;
    std::optional<Message> message(const std::string& messageId) const;
    void markMessageAsRead(const std::string& conversationId, const std::string& messageId);
    // A delivery's messages at once (one write, however many), written on
    // the client's own queue after the delivery: SQLite writes a row whole,
    // and a message of megabytes would hold the main thread. Unread counts
    // follow once it is written.
    // The ids are the client's to keep (and free there).
    void markMessagesAsRead(const std::string& conversationId, std::vector<std::string> messageIds);
    // Every message of the conversation stored so far counts read at once, for
    // every read (unread counts included); the store writes their rows on its
    // own queue once this turn of the main loop is over, so a conversation of
    // any size returns at once and its first frame is drawn meanwhile.
    void markAllMessagesAsRead(const std::string& conversationId);
    bool deleteMessage(const std::string& conversationId, const std::string& messageId);
    void deleteAllMessages(const std::string& conversationId);

    // A new outgoing message from the logged-in user, stamped now.
    Message makeMessage(const std::string& to, ConversationType type, MessageBody body,
                        fnd::Value ext = fnd::Value::object()) const;
    // An image body for `image`: the picture is kept as a file of the
    // account's own until it is sent. nullopt without a session.
    std::optional<MessageBody> imageBody(const gfx::Image& image) const;
    // Stores the message as being delivered and then sends it in the
    // background (a picture goes up first), so a process killed meanwhile
    // sends it again at its next log-in. Its status change (delivered or
    // failed) is stored, told to the listeners and passed to `done`, always
    // later on the main queue. Returns the message as stored. Without a
    // log-in (one being tried again, or a session the service refused while
    // the next log-in waits) it fails, and goes by itself once logged in.
    Message sendMessage(Message message, SendCompletion done = {});
    // Sends a failed message again; false when no such message is kept.
    bool resendMessage(const std::string& messageId, SendCompletion done = {});

    // Listeners hear of events until they are removed or their owner lets
    // them go. Adding one that is listening already does nothing.
    void addListener(const std::shared_ptr<ChatListener>& listener);
    void removeListener(const ChatListener* listener);

    // Leaves a chat room. From any thread: off the main thread it waits for
    // the service's answer (the main run loop carries the request).
    Result leaveChatRoom(const std::string& roomId);

private:
    struct Session;
    using SteadyClock = std::chrono::steady_clock;

    Result call(const std::string& action, const fnd::Value& body, fnd::Value* reply = nullptr);
    Transport& transport();
    // The session, from any thread.
    std::shared_ptr<Session> session() const;
    std::shared_ptr<Store> store() const;
    // Opens the account's session with no token yet: it keeps messages but
    // neither receives nor sends until a log-in gives one (sessionBegan).
    void openSession(const std::string& username, const std::string& password);
    void closeSession();
    // The session has a token the service gave: receiving starts, and what
    // waited for a session goes.
    void sessionBegan(const std::shared_ptr<Session>& session);
    // Receives for the session with its current token.
    void startReceiving(const std::shared_ptr<Session>& session);
    // The service refused `refusedToken` of the session (it restarted, say),
    // or the session has none yet: logs in again with the session's account,
    // once for any number of refusals while that log-in waits, and tells
    // `then` whether the session was renewed; on success receiving starts
    // again with the new token. A token already replaced is renewed at once.
    // A log-in that failed, or whose session the service refused at once,
    // pauses the next for longer each time until the service takes a request
    // of the session (ClientRenewal.cpp); a refusal meanwhile is not renewed,
    // and the log-in goes by itself when the pause is over. Main thread.
    void renewSession(const std::shared_ptr<Session>& session, const std::string& refusedToken,
                      std::function<void(bool renewed)> then);
    void finishRenewal(const std::weak_ptr<Session>& session, const Result& result, const fnd::Value& reply);
    // Counts a failed log-in and has the next wait for its pause.
    void pauseRenewal(const std::shared_ptr<Session>& session, const std::string& why);
    // Logs in again by itself once the pause is over (at once when it is),
    // unless a try is set already.
    void retryAfterPause(const std::shared_ptr<Session>& session);
    // The service took a request of the session with `token`: the log-ins'
    // pause starts again from the shortest.
    void sessionAccepted(const std::shared_ptr<Session>& session, const std::string& token);
    void received(const std::shared_ptr<Session>& session, fnd::Value messages);
    // Tells the listeners of messages that arrived (kept, or waiting to be).
    void announce(const std::shared_ptr<const std::vector<Message>>& fresh);
    // Sends again, by id, the messages an earlier session left being sent,
    // once the store has found them on the client's queue: once a session,
    // when it is logged in and has its store.
    void resendUnfinished(const std::shared_ptr<Session>& session);
    // Sends again, one after the other in the order they failed, the
    // messages that failed for want of a session, until one fails so again.
    void sendAwaiting(const std::shared_ptr<Session>& session, std::vector<std::string> ids);
    // The client's own serial queue.
    fnd::DispatchQueue& queue();
    // Runs `work` on the client's queue and hands what it returns to `then`
    // on the main queue, while the client lives.
    template <typename Work, typename Then>
    void inBackground(Work work, Then then);
    // Hands `message`, the latest state of one of the session's own, to its
    // store, written on the client's queue after what waits (the session
    // answers for it from memory meanwhile), then runs `then` on the main
    // queue if the session is still the client's.
    void keep(const std::shared_ptr<Session>& session, std::shared_ptr<const Message> message,
              MessageWrite::Kind kind, std::function<void()> then = {});
    // After a write on the client's queue: what could not be written is
    // tried again after a pause that grows while the writes fail
    // (ClientKeeping.cpp), and a store opened late is looked through for
    // unfinished sends.
    void afterWriting(const std::shared_ptr<Session>& session, bool waits, bool opened);
    void writeAgainLater(const std::shared_ptr<Session>& session);
    // Stores the message as being delivered again and sends it.
    void resend(const std::shared_ptr<Session>& session, Message message, SendCompletion done);
    void deliver(const std::shared_ptr<Session>& session, std::shared_ptr<const Message> message, SendCompletion done);
    // Uploads the picture of `message`, read off the main thread, and delivers
    // the message with its address. Refused for the session, it goes once
    // more after the session is renewed, when `mayRenew`.
    void uploadPicture(const std::shared_ptr<Session>& session, std::shared_ptr<const Message> message,
                       SendCompletion done, bool mayRenew = true);
    // What a send may still try before it ends failed.
    struct SendRetries {
        bool resendAfterNoReply = true;
        bool renewRefusedSession = true;
    };
    // Sends `message` to the service and tells `finished` how it ended. A
    // send that got no reply at all (refused, or the connection closed after
    // it went out) goes once more while `deadline` leaves time, and so does
    // one the service refused for the session, once it is renewed: the
    // service answers a message id it has seen with its first answer, so the
    // second try cannot make a second copy.
    void sendToService(const std::weak_ptr<Session>& session, std::shared_ptr<const Message> message,
                       SteadyClock::time_point deadline, SendRetries retries,
                       std::function<void(const Result&)> finished);
    // Later on the main queue, unless the session ended meanwhile (a status
    // change after log-out, or for another session, is not this client's to report).
    void reportSent(const std::weak_ptr<Session>& session, std::shared_ptr<const Message> message,
                    const Result& result, SendCompletion done);
    // Stores and tells the end of a send of `session` (null: a message no
    // session keeps). One that failed for want of a session waits for the
    // next log-in.
    void finishSend(const std::shared_ptr<Session>& session, const Message& message, const Result& result,
                    SendCompletion done);
    // Fails the message later on the main queue: the session (if any) has no
    // log-in to send it with.
    void reportUnsent(const std::shared_ptr<Session>& session, std::shared_ptr<const Message> message,
                      SendCompletion done);
    template <typename Event>
    void notify(const Event& event);
    void resetForNewProcess();

    std::shared_ptr<Transport> m_transport;
    std::string m_appKey;
    std::string m_username;
    bool m_loggedIn = false;
    // A call is waiting for its answer (the loop turns meanwhile).
    bool m_waiting = false;
    double m_timeoutSeconds = 10;
    std::shared_ptr<Session> m_session;
    mutable std::mutex m_sessionMutex; // guards m_session for readers on other threads
    std::vector<std::weak_ptr<ChatListener>> m_listeners;
    std::thread::id m_mainThread = std::this_thread::get_id();
    std::shared_ptr<fnd::DispatchQueue> m_queue; // made on first use
    // Lets a queued report see that the client has gone.
    std::shared_ptr<const int> m_lifetime = std::make_shared<const int>(0);
};

} // namespace chat
