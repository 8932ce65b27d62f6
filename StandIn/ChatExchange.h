#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "KeptUploads.h"
#include "Engine/LongPoll.h"
#include "SequencedMessages.h"
#include "FirstAnswers.h"
#include "Foundation/Value.h"
#include "NewestKept.h"

// The messaging service's state, shared by the server's threads behind one
// lock: accounts and their sessions, each user's queue of messages waiting
// for delivery (kept across log-outs, so a user who was away gets them at
// the next log-in), what was sent to each user (for tests to read), and the
// pictures clients uploaded, and the first answer to each sender's newest
// message ids. A scripted partner may answer what is sent to one account.
// Only the accounts and the partner receive messages, and for each of them
// only the newest are kept (kQueued, kSentLog, kPictures, FirstAnswers), so
// no client can make the service hold more than that.
class ChatExchange {
public:
    // What the partner answers to a message sent to it: bodies and extensions
    // to send back, in order.
    struct Reply {
        fnd::Value body;
        fnd::Value ext = fnd::Value::object();
    };
    using Partner = std::function<std::vector<Reply>(const fnd::Value& message)>;

    static constexpr KeptLimits kQueued {200, 1024 * 1024};
    static constexpr KeptLimits kSentLog {200, 1024 * 1024};
    static constexpr KeptLimits kPictures {20, 32 * 1024 * 1024};

    ChatExchange(std::map<std::string, std::string> passwords, std::string partnerAccount, Partner partner);

    // A new session's token; nullopt for a wrong user name or password.
    std::optional<std::string> login(const std::string& username, const std::string& password);
    void logout(const std::string& username, const std::string& token);
    bool hasSession(const std::string& username, const std::string& token) const;
    // An account of the service or the partner: someone a message can go to.
    bool receives(const std::string& username) const;

    // A client's message from `from` to someone who receives(): stamped with
    // the service's time (also returned), queued for its recipient, and
    // answered by the partner when it is sent to the partner's account. An
    // id `from` sent before is a resend after a lost reply: it gets the first
    // stamp again, and nothing is queued or answered twice. A message without
    // an id, or claiming another sender, is refused (nullopt).
    std::optional<int64_t> send(const std::string& from, fnd::Value message);
    // Sends as anyone to someone who receives() (tests and demo steps);
    // returns the message's id.
    std::string sendAs(const std::string& from, const std::string& to, const fnd::Value& body, const fnd::Value& ext);
    // Forgets `username`'s queued messages up to `after` and gives the rest:
    // [{"seq", "message"}], oldest first.
    fnd::Value poll(const std::string& username, int64_t after);
    // What was sent to `username` and is still kept, oldest first.
    fnd::Value sentTo(const std::string& username) const;
    // Fires whenever a message is queued or logged, for polls held on it.
    WakeSignal& arrivals() { return m_arrivals; }

    // Keeps a picture `owner` uploaded and gives its id.
    std::string keepPicture(const std::string& owner, Upload picture);
    std::optional<Upload> picture(const std::string& id) const;

private:
    void enqueueLocked(const std::string& to, fnd::Value message);
    std::string sendAsLocked(const std::string& from, const std::string& to, const fnd::Value& body,
                             const fnd::Value& ext);

    const std::map<std::string, std::string> m_passwords;
    const std::string m_partnerAccount;
    const Partner m_partner;
    WakeSignal m_arrivals;
    mutable std::mutex m_mutex;
    std::map<std::string, std::set<std::string>> m_tokens;
    SequencedQueues m_queues;
    std::map<std::string, NewestKept<fnd::Value>> m_sent;
    std::map<std::string, Upload> m_pictures;
    std::map<std::string, NewestKept<std::string>> m_picturesOf;
    std::map<std::string, FirstAnswers> m_firstAnswers; // by sender
    int64_t m_lastSeq = 0;
    long m_lastId = 0;
};
