#pragma once
#include <functional>
#include <string>
#include "Chat/Result.h"
#include "Foundation/Value.h"

namespace chat {

// How the messaging client reaches its service: one request names an action
// ("login", "logout") and carries a JSON body; its answer is a Result. The real
// transport speaks HTTP to the stand-in's messaging service over the main run
// loop; tests use an in-process hub.
class Transport {
public:
    using Completion = std::function<void(Result)>;

    virtual ~Transport() = default;

    // Starts one request and calls `done` at most once, on the main thread:
    // later from the main run loop (HTTP), or before returning (a hub that
    // answers at once). An answer that comes after `timeoutSeconds`, or never,
    // is the caller's time-out to handle.
    virtual void send(const std::string& action, const fnd::Value& body, double timeoutSeconds, Completion done) = 0;
};

} // namespace chat
