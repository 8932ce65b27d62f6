/*
 * Returns a failed Result's error; on a successful one it asserts, logs and returns a shared
 * default Error.
 */
#include "Chat/Result.h"

#include <cassert>
#include "Foundation/Log.h"

namespace chat {

const Error& Result::error() const
{
    if (m_error)
        return *m_error;
    assert(!"error() asked of a successful chat::Result");
    fnd::log("chat: error() asked of a successful result");
    static const Error none{};
    return none;
}

} // namespace chat
