#pragma once
#include <string>

namespace chat {

// Why a messaging call did not succeed. Calls report it inside a chat::Result.
struct Error {
    enum class Code {
        InvalidInput,   // the caller gave an empty user name, password or key
        NotInitialised, // initializeSDKWithOptions has not succeeded yet
        NotLoggedIn,    // the call needs a session and there is none
        Busy,           // another log-in or log-out is still waiting for its answer
        Rejected,       // the service answered and refused (wrong password, unknown user)
        SessionRefused, // the service no longer knows the session (it restarted, say)
        BadReply,       // the service answered with something that is not its reply form
        Unreachable,    // no connection to the service
        TimedOut,       // no answer within the client's time-out
    };

    Code code = Code::InvalidInput;
    std::string description;
};

} // namespace chat
