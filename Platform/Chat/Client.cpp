/*
 * Runs the process's single messaging client. It keeps the application key, opens and closes the
 * per-account session, and makes service calls that block by turning the main run loop until an
 * answer comes or the time-out passes. A log-in opens a session, which is kept even when the
 * service did not answer so the client can retry. sessionBegan then starts receiving, resends what
 * an earlier session left unsent, and sends what waited for a log-in. m_session is swapped under
 * m_sessionMutex for readers on other threads, while background and transport callbacks hold the
 * session weakly and act only if it is still the current one.
 */
#include "Chat/Client.h"

#include <future>
#include <optional>

#include "Chat/ChatListener.h"
#include "Chat/ClientSession.h"
#include "Chat/HttpTransport.h"
#include "Chat/Store.h"
#include "Chat/Transport.h"
#include "Foundation/Log.h"
#include "Foundation/Paths.h"
#include "Foundation/ProcessReset.h"
#include "Foundation/RunLoop.h"
#include "Foundation/UserDefaults.h"

namespace chat {

namespace {

constexpr const char* kAutoLoginKey = "chat.autoLogin";

// Returned while m_waiting is set: call() turns the main run loop, so a screen's action can reach
// login or logout again during another call.
Error busy() { return Error{Error::Code::Busy, "another messaging call is still waiting for its answer"}; }

// A log-in the service did not answer, as opposed to one it refused: worth trying again.
bool isUnanswered(const Result& result)
{
    // login turns an ok reply without a token into BadReply, so such a reply also counts as
    // unanswered and keeps the account's session.
    switch (result.error().code) {
    case Error::Code::BadReply:
    case Error::Code::Unreachable:
    case Error::Code::TimedOut:
        return true;
    default:
        return false;
    }
}

} // namespace

Client& Client::shared()
{
    // Never destroyed: screens let go while the process exits still reach it.
    static Client& client = *new Client();
    // A fresh process's client: no session, key, transport or time-out of a test's.
    [[maybe_unused]] static const bool registered =
        fnd::ProcessReset::add("messaging client", [] { client.resetForNewProcess(); });
    return client;
}

// folder is built from the member, since the parameter of that name is moved into it; the store
// file lives inside that folder.
Client::Session::Session(std::string username, std::string password)
    : username(std::move(username))
    , password(std::move(password))
    , folder(accountFolder(this->username))
    , messages(std::make_shared<SessionStore>(folder + "/messages.db"))
{
}

Client::Client(std::shared_ptr<Transport> transport)
    : m_transport(std::move(transport))
{
}

Client::~Client() { closeSession(); }

void Client::resetForNewProcess()
{
    // Closing while the old transport is still set lets closeSession stop its receiving before the
    // transport is dropped.
    closeSession();
    m_transport.reset();
    m_appKey.clear();
    m_username.clear();
    m_loggedIn = false;
    m_waiting = false;
    m_timeoutSeconds = 10;
    m_listeners.clear();
}

void Client::setTransport(std::shared_ptr<Transport> transport)
{
    // Closing first stops receiving on the transport being replaced.
    if (m_session)
        closeSession();
    m_transport = std::move(transport);
}

Transport& Client::transport()
{
    // Made lazily, so a transport installed before the first call means the HTTP one is never
    // created.
    if (!m_transport)
        m_transport = HttpTransport::fromEnvironment();
    return *m_transport;
}

Result Client::initializeSDKWithOptions(const std::string& appKey)
{
    if (appKey.empty())
        return Error{Error::Code::InvalidInput, "the application key is empty"};
    m_appKey = appKey;
    return Result::success();
}

Result Client::login(const std::string& username, const std::string& password)
{
    if (m_waiting)
        return busy();
    if (m_appKey.empty())
        return Error{Error::Code::NotInitialised, "the messaging client is not initialised"};
    if (username.empty() || password.empty())
        return Error{Error::Code::InvalidInput, "user name and password are required"};
    fnd::Value reply;
    Result result = call("login", fnd::Value{{"appKey", m_appKey}, {"username", username}, {"password", password}},
                         &reply);
    const std::string token = result.ok() ? fnd::displayText(fnd::at(reply, "token")) : "";
    if (result.ok() && token.empty())
        result = Error{Error::Code::BadReply, "the messaging service's log-in gave no session"};
    // A session logged in stays as it was; so does the client after a
    // refusal, a session waiting for its log-in still trying.
    if (!result.ok() && (m_loggedIn || !isUnanswered(result))) {
        // A refused log-in while the account's session still has no token keeps that session's
        // automatic retry going instead of dropping it.
        if (m_session && m_session->token.empty())
            retryAfterPause(m_session);
        return result;
    }
    // The account's session waiting for its log-in goes on with what it kept.
    if (!m_session || !m_session->token.empty() || m_session->username != username)
        openSession(username, password);
    m_username = username;
    m_session->password = password;
    if (!result.ok()) {
        // Still not logged in: the session keeps no token and a timed retry is scheduled.
        pauseRenewal(m_session, result.error().description);
        return result;
    }
    m_loggedIn = true;
    m_session->token = token;
    // A log-in succeeded, so any pending automatic retry is cancelled before receiving starts.
    if (m_session->renewal.retry)
        m_session->renewal.retry->invalidate();
    sessionBegan(m_session);
    return result;
}

Result Client::logout(bool unbindDeviceToken)
{
    if (m_waiting)
        return busy();
    // With nothing logged in there is nothing to tell the service; closing still stops a tokenless
    // session's retries.
    if (!m_loggedIn) {
        closeSession();
        m_username.clear();
        return Result::success();
    }
    // Built before closeSession, which empties m_session and would lose the token.
    fnd::Value body{{"appKey", m_appKey},
                    {"username", m_username},
                    {"token", m_session ? m_session->token : ""},
                    {"unbindDeviceToken", unbindDeviceToken}};
    // The session ends before the call, so the user is signed out here whatever the service
    // answers and however long it takes.
    closeSession();
    m_loggedIn = false;
    m_username.clear();
    setIsAutoLogin(false);
    return call("logout", body);
}

void Client::openSession(const std::string& username, const std::string& password)
{
    // Any earlier session is closed first, so only one session receives or retries at a time.
    closeSession();
    auto session = std::make_shared<Session>(username, password);
    {
        // Assigned under the mutex because session() and store() may read m_session from other
        // threads.
        std::lock_guard lock(m_sessionMutex);
        m_session = session;
    }
    if (!session->messages->store()) {
        fnd::log("chat: no message store for this account yet; messages are kept in memory until one opens");
        // A missing store counts as a waiting write: afterWriting schedules a timed write attempt
        // that may open it later.
        afterWriting(session, true, false);
    }
}

void Client::sessionBegan(const std::shared_ptr<Session>& session)
{
    // Receiving starts first, then sends an earlier session left unfinished are looked for, then
    // the ids that failed for want of a log-in go; std::exchange empties the session's list so
    // each id is sent once.
    startReceiving(session);
    resendUnfinished(session);
    sendAwaiting(session, std::exchange(session->awaitingLogIn, {}));
}

void Client::resendUnfinished(const std::shared_ptr<Session>& session)
{
    std::shared_ptr<Store> store = session->messages->store();
    // Runs once per session, and only with both a store and a token; afterWriting calls it again
    // when a store opens late.
    if (!store || session->token.empty() || session->unfinishedLookedFor)
        return;
    session->unfinishedLookedFor = true;
    inBackground([store] { return store->unfinishedSends(); },
                 [this, weak = std::weak_ptr<Session>(session)](std::vector<Message> unfinished) {
                     std::shared_ptr<Session> alive = weak.lock();
                     // A session logged out or replaced while the store was read sends nothing.
                     if (!alive || alive != m_session)
                         return;
                     // What this session sends or has failed since is its own to finish.
                     std::erase_if(unfinished, [&alive](const Message& message) {
                         // Dropped are messages this session is already sending, ones it no longer
                         // has, and ones whose latest state is already delivered or failed.
                         std::optional<Message> latest = alive->messages->message(message.messageId);
                         return alive->sending.count(message.messageId) > 0 || !latest
                                || latest->status == MessageStatus::Delivered
                                || latest->status == MessageStatus::Failed;
                     });
                     if (unfinished.empty())
                         return;
                     // Sent again by id: one the service already had is answered as the
                     // first time and not kept twice, so it ends delivered, not failed.
                     fnd::logf("chat: %zu message(s) left unsent by an earlier session sent again",
                               unfinished.size());
                     for (Message& message : unfinished)
                         deliver(alive, std::make_shared<const Message>(std::move(message)), {});
                 });
}

void Client::startReceiving(const std::shared_ptr<Session>& session)
{
    std::weak_ptr<Session> weak = session;
    // The callbacks capture the token receiving started with, so a delivery confirms, and a
    // refusal renews, that particular token.
    transport().startReceiving(
        sessionForm(session->username, session->token),
        [this, weak, token = session->token](fnd::Value messages) {
            // Only this session's deliveries reach the client.
            if (auto alive = weak.lock(); alive && alive == m_session) {
                sessionAccepted(alive, token);
                received(alive, std::move(messages));
            }
        },
        [this, weak, token = session->token] {
            if (auto alive = weak.lock(); alive && alive == m_session)
                renewSession(alive, token, [](bool) {});
        });
}

void Client::closeSession()
{
    std::shared_ptr<Session> closing;
    {
        std::lock_guard lock(m_sessionMutex);
        // Swapped out under the lock, so other threads see no session from here on while its
        // timers and receiving are stopped.
        closing.swap(m_session);
    }
    if (!closing)
        return;
    if (closing->renewal.retry)
        closing->renewal.retry->invalidate();
    if (closing->storeRetry.timer)
        closing->storeRetry.timer->invalidate();
    // Checked instead of calling transport(), so closing never creates the HTTP transport just to
    // stop it.
    if (m_transport)
        m_transport->stopReceiving();
}

std::shared_ptr<Client::Session> Client::session() const
{
    std::lock_guard lock(m_sessionMutex);
    return m_session;
}

std::shared_ptr<Store> Client::store() const
{
    std::shared_ptr<Session> current = session();
    return current ? current->messages->store() : nullptr;
}

Result Client::call(const std::string& action, const fnd::Value& body, fnd::Value* reply)
{
    // The answer lands in shared state, so one that comes after the time-out
    // (or after this client is gone) changes nothing.
    struct Answer {
        std::optional<Result> result;
        fnd::Value reply;
    };
    auto answer = std::make_shared<Answer>();
    m_waiting = true;
    transport().send(action, body, m_timeoutSeconds, [answer](const Result& result, const fnd::Value& data) {
        // Only the first answer counts, in case the transport calls back more than once.
        if (answer->result)
            return;
        answer->result = result;
        answer->reply = data;
    });
    // A transport that answered synchronously skips the wait; otherwise the loop turns, running
    // other main-queue work, until an answer comes or m_timeoutSeconds pass.
    if (!answer->result)
        fnd::RunLoop::main().runUntil([&answer] { return answer->result.has_value(); }, m_timeoutSeconds);
    m_waiting = false;
    if (!answer->result) {
        fnd::logf("chat: %s timed out after %g s", action.c_str(), m_timeoutSeconds);
        return Error{Error::Code::TimedOut, "the messaging service did not answer in time"};
    }
    const Result& result = *answer->result;
    if (!result.ok())
        fnd::logf("chat: %s failed: %s", action.c_str(), result.error().description.c_str());
    else if (reply)
        *reply = answer->reply;
    return result;
}

bool Client::isAutoLogin() const { return fnd::UserDefaults::standard().boolForKey(kAutoLoginKey); }

void Client::setIsAutoLogin(bool isAutoLogin) { fnd::UserDefaults::standard().setObject(isAutoLogin, kAutoLoginKey); }

Result Client::leaveChatRoom(const std::string& roomId)
{
    if (roomId.empty())
        return Error{Error::Code::InvalidInput, "no chat room named"};
    // The log-in state and token are read when the task runs on the main thread, not when
    // leaveChatRoom is called.
    auto ask = [this, roomId] {
        if (!m_loggedIn)
            return Result(Error{Error::Code::NotLoggedIn, "not logged in to the messaging service"});
        return call("leaveChatRoom", fnd::Value{{"username", m_username},
                                                {"token", m_session ? m_session->token : ""},
                                                {"roomId", roomId}});
    };
    // On the main thread the call runs directly, since waiting there for a posted task would block
    // the loop that must run it.
    if (std::this_thread::get_id() == m_mainThread)
        return ask();
    // The promise sits in a shared_ptr so the posted task can be copied.
    auto promise = std::make_shared<std::promise<Result>>();
    std::future<Result> future = promise->get_future();
    fnd::RunLoop::main().postFromAnyThread([promise, ask] { promise->set_value(ask()); });
    // A little longer than the call itself may wait on the main thread.
    if (future.wait_for(std::chrono::duration<double>(m_timeoutSeconds + 1)) != std::future_status::ready)
        return Error{Error::Code::TimedOut, "the messaging service did not answer in time"};
    return future.get();
}

} // namespace chat
