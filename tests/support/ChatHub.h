#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>
#include "Chat/Transport.h"

// An in-process messaging service for tests, behind the client's Transport:
// accounts with passwords, the devices bound to them, sessions, the messages
// clients send (each acknowledged with the service's time), delivery to a
// receiving client on the main queue (or at its next log-in), picture
// uploads, and switches to make it unreachable, slow or refusing sends. A
// test plays any partner with sendAs(), or lets the hub answer texts to one
// account as the stand-in's scripted customer service does.
class ChatHub final : public chat::Transport {
public:
    void addAccount(const std::string& username, const std::string& password);
    // Unreachable: every call fails at once as a refused connection would.
    void setReachable(bool reachable) { m_reachable = reachable; }
    // Answers come this many clock seconds later (a run-loop timer); 0 answers
    // before send() returns. Under the virtual clock a delayed answer waits
    // for VirtualClock::advance, so the client times out in real time.
    void setReplyDelay(double seconds) { m_replyDelay = seconds; }
    // Sends (and uploads) are refused while set.
    void setRefusesSends(bool refuses) { m_refusesSends = refuses; }
    // The next `count` sends are acted on and their replies lost, as when the
    // connection closes after the request went out: the client hears that
    // the service could not be reached.
    void loseSendReplies(int count) { m_sendRepliesToLose = count; }

    // As after a restart of the service: every session is gone, so requests
    // made with one are refused ("not logged in", as the service says) until
    // the client logs in again, and a receiving client hears the refusal.
    void forgetSessions();
    // The same, but a receiving client is not told: as when its long poll is
    // still held open, it hears of it with its next request, or when the
    // service has a message for it.
    void forgetSessionsUnseen() { m_tokens.clear(); }
    // The next `count` log-ins fail as an HTTP 500 of the service does.
    void failLogIns(int count) { m_logInsToFail = count; }
    // The next `count` log-ins are answered with a session the service
    // forgets at once, as a half-working service does: a client that starts
    // receiving with it is refused straight away.
    void forgetNextSessions(int count) { m_sessionsToForget = count; }
    // How many times a client started receiving (each a poll with its session).
    int receivingStarts() const { return m_receivingStarts; }

    // Whether the service would push to this device for `username`: a log-in
    // binds it, a log-out that asks to unbind releases it.
    bool isDeviceBound(const std::string& username) const { return m_boundDevices.count(username) > 0; }
    // Every action received, in order ("upload" for pictures).
    const std::vector<std::string>& actions() const { return m_actions; }

    // Every message clients sent to `to`, in the wire form, oldest first. A
    // message id its sender sent before is answered as the first time and
    // not kept again, as the service does.
    std::vector<fnd::Value> messagesTo(const std::string& to) const;
    // `from` sends `body` (the wire form: {"type":1,"text":...}) to `to`:
    // delivered on the main queue when `to` is receiving, else at its next
    // log-in. Returns the message's id.
    std::string sendAs(const std::string& from, const std::string& to, const fnd::Value& body,
                       const fnd::Value& ext = fnd::Value::object());
    // Every text sent to `partner` is answered, on the main queue after the
    // acknowledgement: `welcome` to a sender's first, then `echoPrefix` and the text.
    void playPartner(const std::string& partner, std::string welcome, std::string echoPrefix);
    // Pictures clients uploaded, in order.
    const std::vector<std::string>& uploads() const { return m_uploads; }
    // The service's time for the messages it stamps, milliseconds since 1970.
    void setNow(int64_t milliseconds) { m_now = milliseconds; }

    void send(const std::string& action, fnd::Value body, double timeoutSeconds, Completion done) override;
    void upload(std::string bytes, const std::string& contentType, const fnd::Value& session,
                double timeoutSeconds, Completion done) override;
    void startReceiving(const fnd::Value& session, Delivery deliver, Refusal refused) override;
    void stopReceiving() override;

private:
    struct Answer {
        chat::Result result = chat::Result::success();
        fnd::Value reply;
    };
    Answer answer(const std::string& action, const fnd::Value& body);
    void respond(Answer answer, Completion done);
    bool hasSession(const fnd::Value& body) const;
    void enqueue(const std::string& to, fnd::Value wire);
    void flush();
    void answerAsPartner(const fnd::Value& wire);

    std::map<std::string, std::string> m_passwords;
    std::map<std::string, std::string> m_tokens; // user -> token of its session
    std::set<std::string> m_boundDevices;
    std::vector<std::string> m_actions;
    std::map<std::string, std::vector<fnd::Value>> m_inboxes;  // waiting for delivery
    std::map<std::string, std::vector<fnd::Value>> m_received; // everything sent to a user
    std::set<std::pair<std::string, std::string>> m_sentIds;   // sender and message id
    std::string m_receivingUser;
    fnd::Value m_receivingSession;
    Delivery m_deliver;
    Refusal m_refused;
    std::vector<std::string> m_uploads;
    std::string m_partner;
    std::string m_welcome;
    std::string m_echoPrefix;
    std::set<std::string> m_welcomed;
    bool m_reachable = true;
    bool m_refusesSends = false;
    int m_sessionsToForget = 0;
    int m_logInsToFail = 0;
    int m_receivingStarts = 0;
    int m_sendRepliesToLose = 0;
    double m_replyDelay = 0;
    int64_t m_now = 1797040800000;
    long m_nextId = 1;
    // Lets a queued delivery see that the hub has gone.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
