#pragma once
#include <functional>
#include <string>
#include "Chat/Result.h"
#include "Foundation/Value.h"

namespace chat {

// How the messaging client reaches its service. A request names an action
// ("login", "send", ...) and carries a JSON body; its answer is a Result and,
// when ok, the service's reply object. Pictures go up as raw bytes. Incoming
// messages arrive through a receiving channel that the client opens after
// log-in. The real transport speaks HTTP to the stand-in's messaging service
// over the main run loop; tests use an in-process hub (tests/support/ChatHub).
class Transport {
public:
    using Completion = std::function<void(const Result& result, const fnd::Value& reply)>;
    // A JSON array of messages in the service's wire form, the receiver's to keep.
    using Delivery = std::function<void(fnd::Value messages)>;
    // The service refused the session the channel receives for.
    using Refusal = std::function<void()>;

    virtual ~Transport() = default;

    // Starts one request and calls `done` at most once, on the main thread:
    // later from the main run loop (HTTP), or before returning (a hub that
    // answers at once). An answer that comes after `timeoutSeconds`, or never,
    // is the caller's time-out to handle. The body is the transport's, so a
    // large one (a text of megabytes) is handed over without a copy.
    virtual void send(const std::string& action, fnd::Value body, double timeoutSeconds, Completion done) = 0;

    // Hands `bytes` (a picture of `contentType`) to the service, which keeps
    // and serves them; the reply's "url" is their address. `session` is the
    // log-in's session ({"username", "token"}).
    virtual void upload(std::string bytes, const std::string& contentType, const fnd::Value& session,
                        double timeoutSeconds, Completion done) = 0;

    // From now until stopReceiving(), the messages the service holds for the
    // session's user (those that waited while it was away first) are handed
    // to `deliver` on the main thread soon after the service has them, each
    // batch once: the next batch is asked for only after `deliver` returned.
    // Each time the service refuses the session (it no longer knows it),
    // `refused` is called on the main thread; the channel goes on asking,
    // with pauses, until it is replaced or stopped. Starting again replaces
    // the earlier channel.
    virtual void startReceiving(const fnd::Value& session, Delivery deliver, Refusal refused) = 0;
    // Nothing is delivered, and no refusal told, after this returns.
    virtual void stopReceiving() = 0;
};

} // namespace chat
