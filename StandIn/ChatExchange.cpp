/*
 * Keeps the chat service's shared state behind one mutex: log-ins issue random tokens per user,
 * and send checks a client message, drops resends by id through FirstAnswers, stamps it, gets the
 * partner's replies with no lock held, then queues the message and the replies under the lock and
 * wakes held polls. enqueueLocked is the single path into storage: every message goes to the
 * bounded sent log, and all but those for the partner also go to the recipient's sequenced queue,
 * which poll and sentTo read. Pictures are stored by id, and each owner's NewestKept list erases
 * the pictures it drops. Methods ending in Locked expect m_mutex to be held already.
 */
#include "ChatExchange.h"

#include <chrono>
#include <random>

namespace {

int64_t nowMilliseconds()
{
    // Wall-clock milliseconds since 1970 UTC; this is the stamp clients get back from send.
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string randomToken()
{
    // One generator for the whole process, seeded once; this mutex serializes it because login
    // calls it before taking m_mutex.
    static std::mutex mutex;
    static std::mt19937_64 random{std::random_device{}()};
    std::lock_guard lock(mutex);
    // Always 16 zero-padded hex digits, e.g. 0x1f gives "000000000000001f", so no token is empty.
    return fnd::format("%016llx", static_cast<unsigned long long>(random()));
}

// The kept items of `key`, made with `limits` on first use.
template <typename Item>
NewestKept<Item>& keptFor(std::map<std::string, NewestKept<Item>>& all, const std::string& key, KeptLimits limits)
{
    // try_emplace builds with `limits` only when `key` is new; an existing entry keeps its limits
    // and contents.
    return all.try_emplace(key, limits).first->second;
}

} // namespace

ChatExchange::ChatExchange(std::map<std::string, std::string> passwords, std::string partnerAccount, Partner partner)
    : m_passwords(std::move(passwords))
    , m_partnerAccount(std::move(partnerAccount))
    , m_partner(std::move(partner))
{
}

std::optional<std::string> ChatExchange::login(const std::string& username, const std::string& password)
{
    // An unknown user name and a wrong password get the same nullopt.
    auto account = m_passwords.find(username);
    if (account == m_passwords.end() || account->second != password)
        return std::nullopt;
    std::string token = randomToken();
    std::lock_guard lock(m_mutex);
    // Each log-in adds a token, so one user may hold several live sessions until each is logged
    // out.
    m_tokens[username].insert(token);
    return token;
}

void ChatExchange::logout(const std::string& username, const std::string& token)
{
    std::lock_guard lock(m_mutex);
    auto tokens = m_tokens.find(username);
    // Unknown users or tokens are ignored; the user's set stays in the map even when emptied.
    if (tokens != m_tokens.end())
        tokens->second.erase(token);
}

bool ChatExchange::hasSession(const std::string& username, const std::string& token) const
{
    std::lock_guard lock(m_mutex);
    auto tokens = m_tokens.find(username);
    return tokens != m_tokens.end() && tokens->second.count(token) > 0;
}

bool ChatExchange::receives(const std::string& username) const
{
    // Reads only members that are const after construction, so no lock is taken; the partner
    // receives without having a password.
    return username == m_partnerAccount || m_passwords.count(username) > 0;
}

std::optional<int64_t> ChatExchange::send(const std::string& from, fnd::Value message)
{
    const std::string id = fnd::displayText(fnd::at(message, "id"));
    // `from` is the caller's session user, so a message naming anyone else as sender is refused
    // before anything is remembered.
    if (id.empty() || fnd::displayText(fnd::at(message, "from")) != from || !fnd::isObject(fnd::at(message, "body")))
        return std::nullopt;
    const std::string to = fnd::displayText(fnd::at(message, "to"));
    if (!receives(to))
        return std::nullopt;
    const int64_t stamp = nowMilliseconds();
    {
        // Remembered before the message is queued: a resend that comes
        // meanwhile finds it and is not queued beside it.
        std::lock_guard lock(m_mutex);
        FirstAnswers& answered = m_firstAnswers[from];
        // A repeated id returns the stamp of its first send without queueing again or calling the
        // partner.
        if (std::optional<int64_t> first = answered.find(id))
            return first;
        // The stamp is recorded only for a new id; a refused or resent message records nothing.
        answered.remember(id, stamp);
    }
    // The client's own "timestamp", if any, is replaced by the service's stamp.
    message["timestamp"] = stamp;
    std::vector<Reply> replies;
    // The partner runs outside the lock so a slow script does not block other threads; an empty
    // Partner function is skipped.
    if (to == m_partnerAccount && m_partner)
        replies = m_partner(message);
    {
        std::lock_guard lock(m_mutex);
        // Queued in one locked block with the replies, so nothing else lands between the message
        // and its answers; replies go from the partner back to `from`.
        enqueueLocked(to, std::move(message));
        for (const Reply& reply : replies)
            sendAsLocked(m_partnerAccount, from, reply.body, reply.ext);
    }
    // Notified after the lock is released, so woken polls can take it at once.
    m_arrivals.notifyAll();
    return stamp;
}

std::string ChatExchange::sendAs(const std::string& from, const std::string& to, const fnd::Value& body,
                                 const fnd::Value& ext)
{
    std::string id;
    {
        std::lock_guard lock(m_mutex);
        id = sendAsLocked(from, to, body, ext);
    }
    m_arrivals.notifyAll();
    return id;
}

std::string ChatExchange::sendAsLocked(const std::string& from, const std::string& to, const fnd::Value& body,
                                       const fnd::Value& ext)
{
    // Counter plus random token, e.g. m_lastId 4 gives "svc-5-" followed by 16 hex digits;
    // m_lastId is shared with picture ids.
    std::string id = "svc-" + std::to_string(++m_lastId) + "-" + randomToken();
    // ext that is not an object is replaced by an empty object, so every stored message has an
    // object ext.
    enqueueLocked(to, fnd::Value{{"id", id},
                                 {"from", from},
                                 {"to", to},
                                 {"chatType", 0},
                                 {"timestamp", nowMilliseconds()},
                                 {"body", body},
                                 {"ext", fnd::isObject(ext) ? ext : fnd::Value::object()}});
    return id;
}

// Logs the message for tests and queues it for its recipient.
void ChatExchange::enqueueLocked(const std::string& to, fnd::Value message)
{
    // Size is measured before the message is moved into the queue.
    const size_t size = keptSize(message);
    // The sent log keeps a copy for every recipient, the partner included.
    keptFor(m_sent, to, kSentLog).add(message, size);
    // The partner is played here and never polls.
    if (to != m_partnerAccount)
        keptFor(m_queues, to, kQueued).add({++m_lastSeq, std::move(message)}, size);
}

fnd::Value ChatExchange::poll(const std::string& username, int64_t after)
{
    std::lock_guard lock(m_mutex);
    // The lock covers only the take; holding an empty poll is the caller's job.
    return takeMessagesAfter(m_queues, username, after);
}

fnd::Value ChatExchange::sentTo(const std::string& username) const
{
    fnd::Value messages = fnd::Value::array();
    std::lock_guard lock(m_mutex);
    auto found = m_sent.find(username);
    if (found != m_sent.end())
        found->second.forEach([&](const fnd::Value& message) { messages.push_back(message); });
    return messages;
}

std::string ChatExchange::keepPicture(const std::string& owner, Upload picture)
{
    std::lock_guard lock(m_mutex);
    // E.g. counter 7 gives "p7-" plus the first 8 hex digits of a token, which suits the files
    // route's word-and-hyphen pattern.
    std::string id = "p" + std::to_string(++m_lastId) + "-" + randomToken().substr(0, 8);
    const size_t size = picture.content.size();
    m_pictures[id] = std::move(picture);
    // When the owner's list passes kPictures, the callback erases each id it drops from
    // m_pictures, so stored pictures stay bounded per owner.
    keptFor(m_picturesOf, owner, kPictures).add(id, size, [&](const std::string& dropped) { m_pictures.erase(dropped); });
    return id;
}

std::optional<Upload> ChatExchange::picture(const std::string& id) const
{
    std::lock_guard lock(m_mutex);
    auto found = m_pictures.find(id);
    if (found == m_pictures.end())
        return std::nullopt;
    // Returns a copy of the upload.
    return found->second;
}
