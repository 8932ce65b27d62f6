#pragma once
#include <optional>
#include "Chat/Result.h"

// A messaging result as tests compare it: no code when it is ok.
inline std::optional<chat::Error::Code> codeOf(const chat::Result& result)
{
    return result.ok() ? std::nullopt : std::optional<chat::Error::Code>(result.error().code);
}
