#include "ChatExchange.h"

#include <chrono>
#include <random>

namespace {

int64_t nowMilliseconds()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string randomToken()
{
    static std::mutex mutex;
    static std::mt19937_64 random{std::random_device{}()};
    std::lock_guard lock(mutex);
    return fnd::format("%016llx", static_cast<unsigned long long>(random()));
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
    auto account = m_passwords.find(username);
    if (account == m_passwords.end() || account->second != password)
        return std::nullopt;
    std::string token = randomToken();
    std::lock_guard lock(m_mutex);
    m_tokens[username].insert(token);
    return token;
}

void ChatExchange::logout(const std::string& username, const std::string& token)
{
    std::lock_guard lock(m_mutex);
    m_tokens[username].erase(token);
}

bool ChatExchange::hasSession(const std::string& username, const std::string& token) const
{
    std::lock_guard lock(m_mutex);
    auto tokens = m_tokens.find(username);
    return tokens != m_tokens.end() && tokens->second.count(token) > 0;
}

std::optional<int64_t> ChatExchange::send(const std::string& from, fnd::Value message)
{
    if (fnd::displayText(fnd::at(message, "from")) != from || !fnd::isObject(fnd::at(message, "body")))
        return std::nullopt;
    const std::string to = fnd::displayText(fnd::at(message, "to"));
    if (to.empty())
        return std::nullopt;
    const int64_t stamp = nowMilliseconds();
    message["timestamp"] = stamp;
    std::vector<Reply> replies;
    if (to == m_partnerAccount && m_partner)
        replies = m_partner(message);
    std::lock_guard lock(m_mutex);
    m_sent[to].push_back(message);
    enqueueLocked(to, std::move(message));
    for (const Reply& reply : replies)
        sendAsLocked(m_partnerAccount, from, reply.body, reply.ext);
    return stamp;
}

std::string ChatExchange::sendAs(const std::string& from, const std::string& to, const fnd::Value& body,
                                 const fnd::Value& ext)
{
    std::lock_guard lock(m_mutex);
    return sendAsLocked(from, to, body, ext);
}

std::string ChatExchange::sendAsLocked(const std::string& from, const std::string& to, const fnd::Value& body,
                                       const fnd::Value& ext)
{
    std::string id = "svc-" + std::to_string(++m_lastId) + "-" + randomToken();
    fnd::Value message{{"id", id},
                       {"from", from},
                       {"to", to},
                       {"chatType", 0},
                       {"timestamp", nowMilliseconds()},
                       {"body", body},
                       {"ext", fnd::isObject(ext) ? ext : fnd::Value::object()}};
    m_sent[to].push_back(message);
    enqueueLocked(to, std::move(message));
    return id;
}

void ChatExchange::enqueueLocked(const std::string& to, fnd::Value message)
{
    // The partner is played here and never polls.
    if (to == m_partnerAccount)
        return;
    m_queues[to].push_back({++m_lastSeq, std::move(message)});
    m_arrived.notify_all();
}

fnd::Value ChatExchange::poll(const std::string& username, int64_t after, double waitSeconds)
{
    std::unique_lock lock(m_mutex);
    std::deque<Queued>& queue = m_queues[username];
    while (!queue.empty() && queue.front().seq <= after)
        queue.pop_front();
    m_arrived.wait_for(lock, std::chrono::duration<double>(waitSeconds), [&] { return !m_queues[username].empty(); });
    fnd::Value entries = fnd::Value::array();
    for (const Queued& queued : m_queues[username])
        entries.push_back(fnd::Value{{"seq", queued.seq}, {"message", queued.message}});
    return entries;
}

fnd::Value ChatExchange::sentTo(const std::string& username, size_t atLeast, double waitSeconds)
{
    std::unique_lock lock(m_mutex);
    m_arrived.wait_for(lock, std::chrono::duration<double>(waitSeconds), [&] {
        auto found = m_sent.find(username);
        return (found == m_sent.end() ? 0 : found->second.size()) >= atLeast;
    });
    auto found = m_sent.find(username);
    return found == m_sent.end() ? fnd::Value::array() : found->second;
}

std::string ChatExchange::keepPicture(Upload picture)
{
    std::lock_guard lock(m_mutex);
    std::string id = "p" + std::to_string(++m_lastId) + "-" + randomToken().substr(0, 8);
    m_pictures[id] = std::move(picture);
    return id;
}

std::optional<Upload> ChatExchange::picture(const std::string& id) const
{
    std::lock_guard lock(m_mutex);
    auto found = m_pictures.find(id);
    if (found == m_pictures.end())
        return std::nullopt;
    return found->second;
}
