#include "Host/ServerOutage.h"

#include <cstdlib>
#include <optional>
#include <string>
#include "Foundation/ProcessReset.h"

namespace host {

namespace {

constexpr const char* kVariable = "LANJING_API_BASE";
// Port 1 on the loopback: reserved, and nothing listens there.
constexpr const char* kNowhere = "http://127.0.0.1:1";

// The address before the outage (nullopt inside: the variable was unset);
// empty outside an outage.
std::optional<std::optional<std::string>>& savedAddress()
{
    static std::optional<std::optional<std::string>> saved;
    [[maybe_unused]] static const bool registered =
        fnd::ProcessReset::add("server outage", [] { ServerOutage::end(); });
    return saved;
}

} // namespace

Outcome ServerOutage::begin()
{
    auto& saved = savedAddress();
    if (saved)
        return Outcome::failure("server-down: the server is down already");
    const char* address = std::getenv(kVariable);
    saved = address ? std::optional<std::string>(address) : std::nullopt;
    setenv(kVariable, kNowhere, 1);
    return Outcome::success();
}

Outcome ServerOutage::end()
{
    auto& saved = savedAddress();
    if (!saved)
        return Outcome::failure("server-up: the server is not down");
    if (*saved)
        setenv(kVariable, (*saved)->c_str(), 1);
    else
        unsetenv(kVariable);
    saved.reset();
    return Outcome::success();
}

bool ServerOutage::isOn()
{
    return savedAddress().has_value();
}

} // namespace host
