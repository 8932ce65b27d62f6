#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>
#include "Chat/Transport.h"

// An in-process messaging service for tests: accounts with passwords, the
// devices bound to them, and switches to make it unreachable or slow. It
// answers "login" and "logout" the way the stand-in's service does.
class ChatHub final : public chat::Transport {
public:
    void addAccount(const std::string& username, const std::string& password);
    // Unreachable: every call fails at once as a refused connection would.
    void setReachable(bool reachable) { m_reachable = reachable; }
    // Answers come this many clock seconds later (a run-loop timer); 0 answers
    // before send() returns. Under the virtual clock a delayed answer waits
    // for VirtualClock::advance, so the client times out in real time.
    void setReplyDelay(double seconds) { m_replyDelay = seconds; }

    // Whether the service would push to this device for `username`: a log-in
    // binds it, a log-out that asks to unbind releases it.
    bool isDeviceBound(const std::string& username) const { return m_boundDevices.count(username) > 0; }
    // Every action received, in order.
    const std::vector<std::string>& actions() const { return m_actions; }

    void send(const std::string& action, const fnd::Value& body, double timeoutSeconds, Completion done) override;

private:
    chat::Result answer(const std::string& action, const fnd::Value& body);

    std::map<std::string, std::string> m_passwords;
    std::set<std::string> m_boundDevices;
    std::vector<std::string> m_actions;
    bool m_reachable = true;
    double m_replyDelay = 0;
};
