#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>
#include "Foundation/Value.h"
#include "platform/HttpTestServer.h"

// The messaging and push services on a local HTTP server, for the runs that
// reach them through the application's own HTTP clients (the caps, the
// polls read off the main thread): log-in, log-out, sends and uploads are
// accepted; each poll takes the next answer queued for its service, and
// once those are used up a poll is held a little and answered empty, as the
// services hold a poll while nothing waits.
namespace hostile {

// What one poll is answered with: `body` as it is, or a reply of
// `streamedBytes` made as it is sent (`body`, filler, `ending`), its length
// stated or not.
struct PollAnswer {
    std::string body;
    uint64_t streamedBytes = 0;
    std::string ending;
    bool statesLength = false;
};

// A poll reply of the messaging service carrying one text message from
// `from` to `to`, or of the push service carrying one message.
PollAnswer chatPollReply(int seq, const std::string& id, const std::string& from, const std::string& to,
                         const std::string& text);
PollAnswer pushPollReply(int seq, const std::string& title, const std::string& content);
// A reply of `bytes` (from 16 MB on) that would be a valid poll reply of the
// service, one message whose text fills it, were it not so large.
PollAnswer streamedChatPoll(const std::string& to, uint64_t bytes, bool statesLength);
PollAnswer streamedPushPoll(uint64_t bytes, bool statesLength);

class ServiceServer {
public:
    enum class Service { Chat, Push };

    ServiceServer();
    ~ServiceServer();
    ServiceServer(const ServiceServer&) = delete;
    ServiceServer& operator=(const ServiceServer&) = delete;

    // "http://127.0.0.1:PORT": the base address of both services.
    std::string base() const { return m_http.url(""); }

    // Any thread.
    void queue(Service service, PollAnswer answer);
    // Polls the service was sent so far.
    int polls(Service service) const;
    // Messages the messaging service was sent so far, and the wire form of
    // the first of them (null before it came).
    int sends() const;
    fnd::Value firstSent() const;

private:
    struct Polls {
        std::deque<PollAnswer> answers;
        int asked = 0;
    };
    Polls& pollsOf(Service service) { return service == Service::Chat ? m_chat : m_push; }
    const Polls& pollsOf(Service service) const { return service == Service::Chat ? m_chat : m_push; }
    void answerPoll(Service service, httplib::Response& response);

    mutable std::mutex m_mutex;
    std::condition_variable m_queued;
    Polls m_chat;
    Polls m_push;
    std::vector<fnd::Value> m_sent;
    bool m_stopping = false;
    HttpTestServer m_http;
};

} // namespace hostile
