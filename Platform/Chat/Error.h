#pragma once
#include <optional>
#include <string>

namespace chat {

// What a messaging call reports when it did not succeed; calls that succeed
// return no error (std::optional<Error> is empty).
struct Error {
    enum class Code {
        InvalidInput,   // the caller gave an empty user name, password or key
        NotInitialised, // initializeSDKWithOptions has not succeeded yet
        Rejected,       // the service answered and refused (wrong password, unknown user)
        BadReply,       // the service answered with something that is not its reply form
        Unreachable,    // no connection to the service
        TimedOut,       // no answer within the client's time-out
    };

    Code code = Code::InvalidInput;
    std::string description;
};

using Result = std::optional<Error>;

} // namespace chat
