#pragma once
#include <functional>
#include <string>
#include "Chat/Error.h"
#include "Foundation/Value.h"

namespace chat {

// How the messaging client reaches its service: one call names an action
// ("login", "logout") and carries a JSON body; the answer is success or an Error.
// The real transport speaks HTTP to the stand-in's messaging service; tests use
// an in-process hub.
class Transport {
public:
    using Completion = std::function<void(Result)>;

    virtual ~Transport() = default;

    // Calls `done` at most once, on the main thread: before returning (a
    // blocking transport) or later from the main run loop. An answer that comes
    // after `timeoutSeconds`, or never, is the client's time-out to handle.
    virtual void send(const std::string& action, const fnd::Value& body, double timeoutSeconds, Completion done) = 0;
};

} // namespace chat
