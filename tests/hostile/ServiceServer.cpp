#include "hostile/ServiceServer.h"

#include <chrono>
#include <string_view>

namespace hostile {

namespace {

// How long a poll with nothing to bring is held before its empty answer.
constexpr auto kPollHold = std::chrono::milliseconds(200);
// One fixed millisecond timestamp, put on every built chat message and on every send reply, so
// tests compare against a known value.
constexpr int64_t kStamp = 1797040800000;

void answerJson(httplib::Response& response, const fnd::Value& reply)
{
    response.set_content(reply.dump(), "application/json");
}

// Builds the wire form of one text message. chatType and body type are fixed values, and the
// timestamp is always kStamp.
fnd::Value chatMessage(const std::string& id, const std::string& from, const std::string& to, const std::string& text)
{
    return {{"id", id},          {"from", from},
            {"to", to},          {"chatType", 0},
            {"timestamp", kStamp}, {"body", {{"type", 1}, {"text", text}}}};
}

// Wraps one message in a poll reply: ok is true and the messages list holds a single entry pairing
// `seq` with the message.
fnd::Value pollReply(int seq, const fnd::Value& message)
{
    return {{"ok", true}, {"messages", {{{"seq", seq}, {"message", message}}}}};
}

// Stands for the text a streamed reply fills to its size.
constexpr std::string_view kFilled = "(filled)";

// `reply` split where kFilled lies, around the filler of a streamed reply.
PollAnswer streamedAround(const fnd::Value& reply, uint64_t bytes, bool statesLength)
{
    const std::string text = reply.dump();
    // Cuts the dumped reply at the placeholder. Everything before it is the body that is sent
    // first, everything after it is the ending, and the placeholder itself is dropped so that the
    // filler takes its place. Example: a dump containing "content":"(filled)" yields a body that
    // ends in "content":" and an ending that begins with the closing quote.
    const size_t at = text.find(kFilled);
    return {text.substr(0, at), bytes, text.substr(at + kFilled.size()), statesLength};
}

} // namespace

PollAnswer chatPollReply(int seq, const std::string& id, const std::string& from, const std::string& to,
                         const std::string& text)
{
    // A streamedBytes of 0 is what answerPoll reads as "send body as it is", so ending and
    // statesLength are not used here.
    return {pollReply(seq, chatMessage(id, from, to, text)).dump(), 0, "", false};
}

PollAnswer pushPollReply(int seq, const std::string& title, const std::string& content)
{
    return {pollReply(seq, {{"title", title}, {"content", content}}).dump(), 0, "", false};
}

PollAnswer streamedChatPoll(const std::string& to, uint64_t bytes, bool statesLength)
{
    // The message text is the placeholder, so streamedAround can split the reply around it.
    return streamedAround(pollReply(1, chatMessage("streamed", "kefu", to, std::string(kFilled))), bytes, statesLength);
}

PollAnswer streamedPushPoll(uint64_t bytes, bool statesLength)
{
    return streamedAround(pollReply(1, {{"title", "streamed"}, {"content", std::string(kFilled)}}), bytes, statesLength);
}

ServiceServer::ServiceServer()
{
    httplib::Server& server = m_http.server();
    // All three session endpoints accept with the same fixed token, whatever the request holds.
    for (const char* accepted : {"/chat/login.json", "/chat/logout.json", "/push/bind.json"}) {
        server.Post(accepted, [](const httplib::Request&, httplib::Response& response) {
            answerJson(response, {{"ok", true}, {"token", "t"}});
        });
    }
    server.Post("/chat/upload.json", [](const httplib::Request&, httplib::Response& response) {
        answerJson(response, {{"ok", true}, {"url", "http://127.0.0.1:9/picture.jpg"}});
    });
    server.Post("/chat/send.json", [this](const httplib::Request& request, httplib::Response& response) {
        // A send whose body does not parse is still recorded, as a null value, so sends() counts
        // requests rather than well-formed messages.
        std::optional<fnd::Value> body = fnd::parseJSON(request.body);
        {
            std::lock_guard lock(m_mutex);
            m_sent.push_back(body ? fnd::at(*body, "message") : fnd::Value());
        }
        answerJson(response, {{"ok", true}, {"timestamp", kStamp}});
    });
    server.Post("/chat/poll.json", [this](const httplib::Request&, httplib::Response& response) {
        answerPoll(Service::Chat, response);
    });
    server.Post("/push/poll.json", [this](const httplib::Request&, httplib::Response& response) {
        answerPoll(Service::Push, response);
    });
    // Started only after every route is registered, so no request can arrive at a path that has no
    // handler yet.
    m_http.start();
}

ServiceServer::~ServiceServer()
{
    {
        std::lock_guard lock(m_mutex);
        // Setting the flag under the lock and then waking every waiter ends any held poll at once
        // instead of after kPollHold. m_http is declared last, so it is the first member
        // destroyed, before the mutex, condition variable and queues that its handlers use.
        m_stopping = true;
    }
    m_queued.notify_all();
}

void ServiceServer::queue(Service service, PollAnswer answer)
{
    {
        std::lock_guard lock(m_mutex);
        pollsOf(service).answers.push_back(std::move(answer));
    }
    // The notify comes after the lock is released. notify_all is used because chat and push polls
    // wait on one condition variable, and a single notify could wake a poll of the other service.
    m_queued.notify_all();
}

int ServiceServer::polls(Service service) const
{
    std::lock_guard lock(m_mutex);
    return pollsOf(service).asked;
}

int ServiceServer::sends() const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_sent.size());
}

fnd::Value ServiceServer::firstSent() const
{
    std::lock_guard lock(m_mutex);
    return m_sent.empty() ? fnd::Value() : m_sent.front();
}

void ServiceServer::answerPoll(Service service, httplib::Response& response)
{
    std::unique_lock lock(m_mutex);
    Polls& polls = pollsOf(service);
    // The poll is counted before the wait, so polls() already includes a poll that is still being
    // held.
    ++polls.asked;
    // The wait ends when an answer is queued for this service, when the server is stopping, or
    // when kPollHold runs out. Example: with nothing queued, the poll is held 200 ms and then
    // answered with ok true and an empty messages list.
    m_queued.wait_for(lock, kPollHold, [&] { return m_stopping || !polls.answers.empty(); });
    if (polls.answers.empty()) {
        answerJson(response, {{"ok", true}, {"messages", fnd::Value::array()}});
        return;
    }
    PollAnswer answer = std::move(polls.answers.front());
    polls.answers.pop_front();
    // The lock is released before the reply is written, so streaming a large reply does not block
    // queue(), the counters or polls of the other service.
    lock.unlock();
    if (answer.streamedBytes == 0) {
        response.set_content(answer.body, "application/json");
        return;
    }
    // A nonzero size hands body, size, ending and statesLength to streamReply, which makes the
    // reply as it is sent.
    streamReply(response, answer.streamedBytes, answer.body, answer.ending, answer.statesLength);
}

} // namespace hostile
