/*
 * Looks each address up in the environment at every call and strips trailing slashes. Otherwise it
 * falls back along a chain that ends at the built-in default. Only the push address has no default
 * and can be absent.
 */
#include "Net/ServiceAddresses.h"

#include <cstdlib>

namespace net {

namespace {

constexpr const char* kDefaultAPIBase = "http://127.0.0.1:8080";

std::string withoutTrailingSlashes(std::string address)
{
    while (!address.empty() && address.back() == '/')
        address.pop_back();
    return address;
}

// The variable's address, or the fall-back's when it is unset or empty.
std::string configured(const char* variable, std::string (*fallBack)())
{
    const char* value = std::getenv(variable);
    if (value && *value)
        return withoutTrailingSlashes(value);
    return fallBack();
}

std::string builtInAPIBase()
{
    return kDefaultAPIBase;
}

} // namespace

std::string apiBaseAddress()
{
    return configured("LANJING_API_BASE", builtInAPIBase);
}

std::string chatBaseAddress()
{
    return configured("LANJING_CHAT_BASE", apiBaseAddress);
}

std::string mapBaseAddress()
{
    return configured("LANJING_MAP_BASE", apiBaseAddress);
}

std::optional<std::string> pushBaseAddress()
{
    // Checked in this order; the first set, non-empty one wins.
    for (const char* variable : {"LANJING_PUSH_BASE", "LANJING_API_BASE"}) {
        const char* value = std::getenv(variable);
        if (value && *value)
            return withoutTrailingSlashes(value);
    }
    return std::nullopt;
}

} // namespace net
