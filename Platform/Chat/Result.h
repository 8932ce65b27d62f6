#pragma once
#include <optional>
#include <utility>
#include "Chat/Error.h"

namespace chat {

// How a messaging call ended: ok, or failed with an Error.
//
//   chat::Result result = client.login(name, password);
//   if (!result.ok())
//       fnd::log(result.error().description);
//
// An Error converts to a failed Result, so a call returns `Error{...}` or
// `Result::success()`. There is deliberately no conversion to bool.
class Result {
public:
    static Result success() { return Result(); }
    // Implicit, so that a failing call can return its Error as it is.
    Result(Error error) : m_error(std::move(error)) {}

    bool ok() const { return !m_error; }
    // What went wrong; only for a failed result (asserted; an ok one gives an
    // Error with an empty description in release builds).
    const Error& error() const;

private:
    Result() = default;

    std::optional<Error> m_error;
};

} // namespace chat
