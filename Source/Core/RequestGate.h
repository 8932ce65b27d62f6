#pragma once
#include <memory>

// Keeps a submit button from sending a second request while one is in flight.
// begin() hands out a token for the request's completion to capture; the gate
// opens again once the last copy of the token is gone: after the reply has
// been handled, or when the transport drops a completion it will never call
// (a failed request never reaches its completion).
class RequestGate {
public:
    bool isOpen() const { return m_inFlight.expired(); }

    // The token of a new request, or nullptr while one is in flight.
    std::shared_ptr<void> begin()
    {
        if (!isOpen())
            return nullptr;
        auto token = std::make_shared<bool>(true);
        m_inFlight = token;
        return token;
    }

private:
    std::weak_ptr<void> m_inFlight;
};
