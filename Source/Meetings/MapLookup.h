#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// Finds where an address lies on the map: a coordinate text "lng,lat", or nothing.
class MapLookup {
public:
    using Completion = std::function<void(const std::optional<std::string>& coordinate)>;

    virtual ~MapLookup() = default;
    // `completion` runs once, on the main queue, never inside locate().
    virtual void locate(const std::string& address, Completion completion) = 0;
};

// The map service's geocoder over HTTP (net::Fetcher): the first geocode's
// "location" of the reply, taken only when it reads number "," number. No
// reply within kTimeoutSeconds, a failed fetch and any other reply give nothing.
class HttpMapLookup final : public MapLookup {
public:
    static constexpr double kTimeoutSeconds = 10;
    // A geocoding answer is a few hundred bytes: one past this is no answer
    // of the map service's, and the lookup gives nothing without reading it.
    static constexpr uint64_t kMaximumReplyBytes = 1u << 20;
    // Whether each decoded reply is also written to the system log (the
    // project side's lists write it).
    enum class ReplyLog { Quiet, Written };

    explicit HttpMapLookup(ReplyLog replyLog = ReplyLog::Quiet) : m_replyLog(replyLog) {}

    void locate(const std::string& address, Completion completion) override;

    // The geocoding request of an address.
    static std::string geocodingAddress(const std::string& address);
    // The coordinate a geocoding reply gives, if it gives a well-formed one.
    static std::optional<std::string> coordinateOfReply(const std::string& body);

private:
    ReplyLog m_replyLog;
};

// The map service's navigation page to `coordinate`, named `address`.
std::string navigationAddress(const std::string& coordinate, const std::string& address);

// A value escaped for a URL query: letters, digits, "-", ".", "_" and "~"
// stay, every other byte of the UTF-8 text becomes %XX.
std::string escapedQueryValue(const std::string& text);
