#pragma once
#include <memory>
#include <string>
#include "Chat/Result.h"
#include "Foundation/Value.h"

namespace chat {

class Transport;

// The messaging client: initialisation with the application key, synchronous
// log-in and log-out, and the automatic log-in option. Main thread only.
//
// Log-in and log-out return only once the service answered or the time-out
// passed, but they wait by turning the main run loop (RunLoop::runUntil): the
// window keeps drawing and main-queue tasks, timers and input run meanwhile.
// A caller must therefore expect its own screen's actions to run during the
// call, and guard what must not happen twice. The client guards itself: a
// log-in or log-out asked while another waits is refused with Busy.
class Client {
public:
    // The application's client, made on first use with the HTTP transport.
    static Client& shared();

    // A null transport means the HTTP transport configured from the
    // environment, made when first needed.
    explicit Client(std::shared_ptr<Transport> transport = nullptr);

    // Replaces the transport (the test host installs its hub; nullptr goes back
    // to HTTP). Not during a call.
    void setTransport(std::shared_ptr<Transport> transport);
    // How long log-in and log-out wait for the service, in real seconds.
    void setTimeout(double seconds) { m_timeoutSeconds = seconds; }
    double timeout() const { return m_timeoutSeconds; }

    // Keeps the key for the calls that follow; an empty key is an error.
    Result initializeSDKWithOptions(const std::string& appKey);

    // An empty user name or password (absent ones included) fails at once,
    // without asking the service. On success the client is logged in as
    // `username`; on failure it stays as it was.
    Result login(const std::string& username, const std::string& password);

    // Ends the session and, when asked, has the service stop pushing to this
    // device. The session ends locally whatever the service answers, so an
    // unreachable service cannot keep a signed-out user logged in; the answer
    // is still reported. Without a session there is nothing to do: ok.
    Result logout(bool unbindDeviceToken);

    // Whether the application wants log-in to happen without asking again.
    // Kept in the user defaults, so it survives a relaunch.
    bool isAutoLogin() const;
    void setIsAutoLogin(bool isAutoLogin);

    bool isLoggedIn() const { return m_loggedIn; }
    // The logged-in user name; empty when logged out.
    const std::string& currentUsername() const { return m_username; }

private:
    // Sends one action and waits for its answer or the time-out.
    Result call(const std::string& action, const fnd::Value& body);
    Transport& transport();

    std::shared_ptr<Transport> m_transport;
    std::string m_appKey;
    std::string m_username;
    bool m_loggedIn = false;
    // A call is waiting for its answer (the loop turns meanwhile).
    bool m_waiting = false;
    double m_timeoutSeconds = 10;
};

} // namespace chat
