#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Foundation/Value.h"

// Posts to the stand-in's dispatcher the way the application does: the request
// text enciphered into the one multipart field "v", optionally with a PNG "file".
class DispatcherClient {
public:
    using Entries = std::vector<std::pair<std::string, std::string>>;

    explicit DispatcherClient(int port);

    // "ACTION?k=v&..." with every key and value escaped as the application
    // escapes them: "&", "=" and "+" included, so they cannot split the text.
    static std::string requestText(const std::string& action, const Entries& entries);

    // The decoded reply; null when the body is not JSON or nothing answered.
    fnd::Value call(const std::string& action, const Entries& entries = {},
                    const std::optional<std::string>& png = std::nullopt) const;
    // Posts `v` exactly as given; no "v" field at all when absent.
    fnd::Value postField(const std::optional<std::string>& v) const;
    // The body of a GET, or nullopt unless the status is 200.
    std::optional<std::string> get(const std::string& pathAndQuery) const;

private:
    int m_port;
};
