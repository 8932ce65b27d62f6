/*
 * Reads one entry of a decoded request for a test. The list and optional overloads narrow down to
 * the single-request overload, which does the lookup. Each missing step (no request, an index past
 * the end, an absent key) records a non-fatal gtest failure naming what was asked for and returns
 * an empty string, so the test keeps running.
 */
#include "support/RequestEntries.h"

#include <gtest/gtest.h>

#include "Foundation/Device.h"

std::string entryOf(const DecodedRequest& request, const std::string& key)
{
    const std::string* value = request.find(key);
    if (!value) {
        ADD_FAILURE() << "the request " << request.action << " has no entry \"" << key << "\"";
        return {};
    }
    return *value;
}

std::string entryOf(const std::optional<DecodedRequest>& request, const std::string& key)
{
    if (!request) {
        ADD_FAILURE() << "no request was decoded to read \"" << key << "\" from";
        return {};
    }
    return entryOf(*request, key);
}

std::string entryOf(const std::vector<DecodedRequest>& requests, size_t index, const std::string& key)
{
    if (index >= requests.size()) {
        ADD_FAILURE() << "request " << index << " was not sent (" << requests.size() << " were) to read \"" << key
                      << "\" from";
        return {};
    }
    return entryOf(requests[index], key);
}

// "clientId" is always sent empty, and "appVersion" adds ".0" to the short version, so "3.2" is
// sent as "3.2.0".
std::vector<std::pair<std::string, std::string>> deviceEntries()
{
    return {{"clientType", "IOS"},
            {"version", fnd::Device::systemVersion()},
            {"clientId", ""},
            {"appVersion", fnd::Device::appShortVersion() + ".0"},
            {"mac", fnd::Device::macAddressText()},
            {"model", fnd::Device::model()}};
}
