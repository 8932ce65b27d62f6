#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "support/RequestEntries.h"

namespace {

DecodedRequest signIn()
{
    DecodedRequest request;
    request.action = "/user/login.json";
    request.entries = {{"account", "13800000001"}};
    return request;
}

} // namespace

// A request read for an entry it lacks, or one never sent, fails the test
// reading it, naming what is missing, and reads as the empty text; the test
// program goes on.
TEST(RequestEntries, AMissingRequestOrEntryFailsTheTestInsteadOfTheProgram)
{
    EXPECT_EQ(entryOf(std::vector<DecodedRequest> {signIn()}, 0, "account"), "13800000001");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(entryOf(std::vector<DecodedRequest> {}, 0, "account"), ""),
                            "request 0 was not sent (0 were) to read \"account\"");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(entryOf(std::vector<DecodedRequest> {signIn()}, 1, "account"), ""),
                            "request 1 was not sent (1 were)");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(entryOf(signIn(), "code"), ""),
                            "the request /user/login.json has no entry \"code\"");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(entryOf(std::optional<DecodedRequest>(), "code"), ""),
                            "no request was decoded");
}
