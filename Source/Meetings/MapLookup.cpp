/*
 * Geocodes an address through the map service over HTTP and builds the geocoding and navigation
 * URLs. locate() pairs a fetch with a one-shot timer in a shared PendingLookup, and whichever of
 * the reply or the timer comes first calls finish(). Replies are parsed as JSON and accepted only
 * when the first geocode's location reads number,number.
 */
#include "Meetings/MapLookup.h"

#include <memory>
#include <regex>
#include "Foundation/Log.h"
#include "Foundation/PercentEscaping.h"
#include "Foundation/Timer.h"
#include "Foundation/Value.h"
#include "Net/Fetcher.h"
#include "Net/ServiceAddresses.h"

namespace {

// The map service's keys, 32 lower-case hexadecimal digits each. Both of its
// hosts are the map service's address (net::mapBaseAddress()).
constexpr const char* kGeocodingKey = "5e7c0a4f2b9d4c61a8e3f07b19d26c4e";
constexpr const char* kNavigationKey = "c3a91e6d07f24b58b2d6e4a0f8c17d35";

// One lookup's end: the first of the reply and the time-out decides.
struct PendingLookup {
    MapLookup::Completion completion;
    std::shared_ptr<fnd::Timer> timeout;

    // The completion is moved out and cleared before it runs, so the second caller, the losing
    // timer or reply, finds nothing to run. Resetting `timeout` also breaks the cycle between this
    // object and the timer closure that captures it.
    void finish(const std::optional<std::string>& coordinate)
    {
        if (timeout)
            timeout->invalidate();
        timeout.reset();
        MapLookup::Completion done = std::move(completion);
        completion = nullptr;
        if (done)
            done(coordinate);
    }
};

} // namespace

std::string escapedQueryValue(const std::string& text)
{
    return fnd::percentEscaped(text, fnd::KeptBytes::Unreserved);
}

std::string HttpMapLookup::geocodingAddress(const std::string& address)
{
    return net::mapBaseAddress() + "/v3/geocode/geo?address=" + escapedQueryValue(address) +
           "&output=JSON&key=" + kGeocodingKey;
}

std::string navigationAddress(const std::string& coordinate, const std::string& address)
{
    return net::mapBaseAddress() + "/navi/?dest=" + escapedQueryValue(coordinate) +
           "&destName=" + escapedQueryValue(address) + "&hideRouteIcon=1&key=" + kNavigationKey;
}

std::optional<std::string> HttpMapLookup::coordinateOfReply(const std::string& body)
{
    // Accepts text such as "116.48,39.99" or "-3,7". Spaces, exponents or a third field such as
    // "1,2,3" fail, because regex_match must match the whole text.
    static const std::regex kCoordinate(R"(-?\d+(\.\d+)?,-?\d+(\.\d+)?)");
    std::optional<fnd::Value> reply = fnd::parseJSON(body);
    if (!reply)
        return std::nullopt;
    // Reads geocodes[0].location; anything other than a string there gives no coordinate.
    const fnd::Value& location = fnd::at(fnd::at(fnd::at(*reply, "geocodes"), 0), "location");
    if (!location.is_string())
        return std::nullopt;
    const std::string& text = location.get_ref<const std::string&>();
    if (!std::regex_match(text, kCoordinate)) {
        fnd::log("map lookup: the location \"" + text + "\" is not a coordinate; ignored");
        return std::nullopt;
    }
    return text;
}

void HttpMapLookup::locate(const std::string& address, Completion completion)
{
    auto pending = std::make_shared<PendingLookup>();
    pending->completion = std::move(completion);
    pending->timeout = fnd::Timer::schedule(kTimeoutSeconds, false, [pending](fnd::Timer&) {
        fnd::log("map lookup: no reply within " + std::to_string(static_cast<int>(kTimeoutSeconds)) + " s");
        pending->finish(std::nullopt);
    });
    // The log setting is copied into the closure, so the reply handler never refers back to this
    // lookup object.
    const bool logsReply = m_replyLog == ReplyLog::Written;
    auto heard = [pending, logsReply](const net::HttpResult& result) {
        if (!result.succeeded())
            fnd::log("map lookup failed: " + result.error);
        else if (logsReply)
            fnd::log(fnd::logForm(fnd::parseJSON(result.body).value_or(fnd::Value())));
        // A failed fetch gives nothing. Otherwise the parsed coordinate, if any, ends the lookup,
        // unless the timer has already ended it.
        pending->finish(result.succeeded() ? coordinateOfReply(result.body) : std::nullopt);
    };
    net::Fetcher::current().get(geocodingAddress(address), kMaximumReplyBytes, std::move(heard));
}
