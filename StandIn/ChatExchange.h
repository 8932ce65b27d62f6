#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "DemoState.h"
#include "Foundation/Value.h"

// The messaging service's state, shared by the server's threads behind one
// lock: accounts and their sessions, each user's queue of messages waiting
// for delivery (kept across log-outs, so a user who was away gets them at
// the next log-in), everything clients sent (for tests to read), and the
// pictures clients uploaded. A scripted partner may answer what is sent to one
// account.
class ChatExchange {
public:
    // What the partner answers to a message sent to it: bodies and extensions
    // to send back, in order.
    struct Reply {
        fnd::Value body;
        fnd::Value ext = fnd::Value::object();
    };
    using Partner = std::function<std::vector<Reply>(const fnd::Value& message)>;

    ChatExchange(std::map<std::string, std::string> passwords, std::string partnerAccount, Partner partner);

    // A new session's token; nullopt for a wrong user name or password.
    std::optional<std::string> login(const std::string& username, const std::string& password);
    void logout(const std::string& username, const std::string& token);
    bool hasSession(const std::string& username, const std::string& token) const;

    // A client's message from `from`: stamped with the service's time (also
    // returned), queued for its recipient, and answered by the partner when
    // it is sent to the partner's account. A message claiming another sender
    // is refused (nullopt).
    std::optional<int64_t> send(const std::string& from, fnd::Value message);
    // Sends as anyone (tests and demo steps); returns the message's id.
    std::string sendAs(const std::string& from, const std::string& to, const fnd::Value& body, const fnd::Value& ext);
    // Forgets `username`'s queued messages up to `after`, then waits up to
    // `waitSeconds` for any after it: [{"seq", "message"}], oldest first.
    fnd::Value poll(const std::string& username, int64_t after, double waitSeconds);
    // Every message clients and tests sent to `username`, oldest first; waits
    // up to `waitSeconds` until there are at least `atLeast` of them.
    fnd::Value sentTo(const std::string& username, size_t atLeast = 0, double waitSeconds = 0);

    std::string keepPicture(Upload picture);
    std::optional<Upload> picture(const std::string& id) const;

private:
    struct Queued {
        int64_t seq;
        fnd::Value message;
    };
    void enqueueLocked(const std::string& to, fnd::Value message);
    std::string sendAsLocked(const std::string& from, const std::string& to, const fnd::Value& body,
                             const fnd::Value& ext);

    const std::map<std::string, std::string> m_passwords;
    const std::string m_partnerAccount;
    const Partner m_partner;
    mutable std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::map<std::string, std::set<std::string>> m_tokens;
    std::map<std::string, std::deque<Queued>> m_queues;
    std::map<std::string, fnd::Value> m_sent;
    std::map<std::string, Upload> m_pictures;
    int64_t m_lastSeq = 0;
    long m_lastId = 0;
};
