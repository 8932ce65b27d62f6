#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include "support/RequestDecoder.h"

// Reading the entries of sent requests in a test. A request that was not
// sent, or an entry it lacks, fails the test that reads it, naming what was
// missing, and reads as the empty text: the test goes on to its other checks
// instead of the test program crashing on a dropped request.
//
//   EXPECT_EQ(entryOf(sent("/user/login.json"), 0, "account"), "13800000001");

// `key` of the request in hand.
std::string entryOf(const DecodedRequest& request, const std::string& key);
// `key` of a request that may not have been decoded.
std::string entryOf(const std::optional<DecodedRequest>& request, const std::string& key);
// `key` of request `index` (oldest first) of `requests`.
std::string entryOf(const std::vector<DecodedRequest>& requests, size_t index, const std::string& key);

// The entries every request carries about the phone, in the order they are
// sent: "clientType", "version", "clientId", "appVersion", "mac", "model".
std::vector<std::pair<std::string, std::string>> deviceEntries();
