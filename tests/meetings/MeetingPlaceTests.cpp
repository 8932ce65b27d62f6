/*
 * Drives the map button of an unfinished meeting through the screen fixture and a scripted
 * fetcher. A tap sends one geocoding request for the meeting's address; a well-formed coordinate
 * pushes an mpweb page whose URL carries the coordinate and the name, and any other outcome shows
 * a short-lived "地址不正确" message and leaves the list on top. queryOf and isKey pick the sent and
 * shown addresses apart, so the tests check decoded values rather than exact escaped text. The
 * fetcher is scripted before openWithAddress, and the driver's advance moves time forward so
 * replies, timeouts and messages happen.
 */
#include <algorithm>
#include <map>
#include <gtest/gtest.h>

#include "ConferenceVCTest.h"
#include "Core/CustomButton.h"
#include "Meetings/MapLookup.h"
#include "Meetings/mpweb.h"
#include "Foundation/PercentEscaping.h"
#include "Net/ServiceAddresses.h"
#include "support/ScriptedFetcher.h"

using namespace meetingReplies;

namespace {

// Holds a space, '&', '=', '+', '#' and '%20', each of which would split or change a query value
// if it went into the URL without escaping.
constexpr const char* kAwkwardAddress = "杭州市 文三路90号 A&B=C+D#5 %20";
// A successful reply with exactly one geocode and one coordinate, used as the found place.
constexpr const char* kFound = R"({"status":"1","geocodes":[{"location":"120.1306,30.2786"}]})";

// The query of an address, key by key, each value percent-decoded; an empty
// map when a value does not decode.
std::map<std::string, std::string> queryOf(const std::string& url)
{
    // Example: "x?a=1&b=%20" gives {a: "1", b: " "}. A URL without '?', a trailing '&' or a pair
    // without '=' gives an empty pair or no '=', and so an empty map.
    std::map<std::string, std::string> values;
    size_t question = url.find('?');
    std::string query = question == std::string::npos ? "" : url.substr(question + 1);
    size_t start = 0;
    // <= lets the last pair, which ends at the end of the query, be read; start then moves past
    // the end and the loop stops.
    while (start <= query.size()) {
        size_t end = std::min(query.find('&', start), query.size());
        std::string pair = query.substr(start, end - start);
        size_t equals = pair.find('=');
        // With no '=', equals + 1 wraps to 0 and the whole pair is decoded, but the check below
        // returns the empty map in that case anyway.
        std::optional<std::string> value = fnd::percentDecoded(pair.substr(equals + 1));
        if (equals == std::string::npos || !value)
            return {};
        // A repeated key keeps its last value.
        values[pair.substr(0, equals)] = *value;
        start = end + 1;
    }
    return values;
}

bool isKey(const std::string& text)
{
    // Exactly 32 characters, each a digit or a lowercase a to f.
    return text.size() == 32 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

} // namespace

class MeetingPlaceTest : public ConferenceVCTest {
public:
    // The ended list answers with an empty last page and the unfinished list with the single
    // meeting at the address, before the screen opens, so that meeting fills unfinishedCell(0).
    void openWithAddress(const std::string& address, int type = 1)
    {
        fnd::Value place = meeting("m1", 2, type);
        place["address"] = address;
        answer("end", page({}, true));
        answer("unfinished", page({place}));
        open();
    }
};

// Both addresses carry the place escaped as query values: the server reads
// exactly the address back, and the coordinate before it.
TEST_F(MeetingPlaceTest, TheNavigationPageOpensForTheFoundPlace)
{
    const std::string geocoding = HttpMapLookup::geocodingAddress(kAwkwardAddress);
    host.fetcher().onBody(geocoding, kFound);
    openWithAddress(kAwkwardAddress);
    ASSERT_TRUE(driver().tap(*unfinishedCell(0).selectMap));
    driver().advance(1);

    // The first request sent must be the geocoding address itself, not a rebuilt one.
    ASSERT_EQ(host.fetcher().requests().front(), geocoding);
    EXPECT_EQ(geocoding.rfind(net::mapBaseAddress() + "/v3/geocode/geo?", 0), 0u);
    std::map<std::string, std::string> asked = queryOf(geocoding);
    // Exactly three keys: the address, the output format and a key.
    EXPECT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked["address"], kAwkwardAddress);
    EXPECT_EQ(asked["output"], "JSON");
    EXPECT_TRUE(isKey(asked["key"]));

    auto* page = dynamic_cast<mpweb*>(navigation->topViewController());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->title(), kAwkwardAddress);
    // The page's URL starts with the navigation path, with dest as its first value.
    EXPECT_EQ(page->url.rfind(net::mapBaseAddress() + "/navi/?dest=", 0), 0u);
    std::map<std::string, std::string> shown = queryOf(page->url);
    EXPECT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown["dest"], "120.1306,30.2786");
    EXPECT_EQ(shown["destName"], kAwkwardAddress);
    EXPECT_EQ(shown["hideRouteIcon"], "1");
    EXPECT_TRUE(isKey(shown["key"]));
    // The navigation page uses a different key from the geocoding request.
    EXPECT_NE(shown["key"], asked["key"]);
    // The web view loads exactly the page's URL.
    EXPECT_EQ(page->webview()->url(), page->url);
    EXPECT_FALSE(tabs->isTabBarVisible());
    // Only the project side's lists log the lookup reply.
    EXPECT_EQ(std::find(logLines.begin(), logLines.end(), kFound), logLines.end());
}

// The tab bar belongs to the list, not to the map page: any way back shows it.
TEST_F(MeetingPlaceTest, TheTabBarComesBackHoweverTheMapPageIsLeft)
{
    host.fetcher().onBody(HttpMapLookup::geocodingAddress("杭州市西湖区文三路90号"), kFound);
    openWithAddress("杭州市西湖区文三路90号");
    // Both ways run on the same screen, so the second pass also checks that the map can be opened
    // again after a return.
    for (const char* way : {"back button", "back swipe"}) {
        SCOPED_TRACE(way);
        ASSERT_TRUE(driver().tap(*unfinishedCell(0).selectMap));
        driver().advance(1);
        ASSERT_NE(dynamic_cast<mpweb*>(navigation->topViewController()), nullptr);
        EXPECT_FALSE(tabs->isTabBarVisible());
        // Each way must find something to act on: a view named "naviBack" or a back swipe.
        ASSERT_TRUE(std::string(way) == "back button" ? driver().tapNamed("naviBack") : driver().backSwipe());
        driver().advance(1);
        EXPECT_EQ(navigation->topViewController(), screen.get());
        EXPECT_TRUE(tabs->isTabBarVisible());
    }
}

TEST_F(MeetingPlaceTest, RepliesWithoutAWellFormedPlaceSayTheAddressIsWrong)
{
    struct Case {
        const char* name;
        net::HttpResult result;
    };
    // Each reply lacks one usable coordinate: no geocodes, not an object, a failed status or
    // connection, or a location that is not exactly two numbers separated by a comma. The last one
    // holds a correct place at its start, but its body runs past kMaximumReplyBytes.
    const Case cases[] = {
        {"no geocodes found", net::HttpResult::fromStatus(200, R"({"status":"1","geocodes":[]})")},
        {"no geocodes key", net::HttpResult::fromStatus(200, R"({"status":"0","info":"INVALID_KEY"})")},
        {"not JSON", net::HttpResult::fromStatus(200, "<html>busy</html>")},
        {"a list", net::HttpResult::fromStatus(200, R"([{"location":"120.1,30.2"}])")},
        {"a server error", net::HttpResult::fromStatus(500, kFound)},
        {"no connection", net::HttpResult::noReply("connection refused")},
        {"a location of words", net::HttpResult::fromStatus(200, R"({"geocodes":[{"location":"西湖"}]})")},
        {"three numbers", net::HttpResult::fromStatus(200, R"({"geocodes":[{"location":"1,2,3"}]})")},
        {"a half coordinate", net::HttpResult::fromStatus(200, R"({"geocodes":[{"location":"120.1,"}]})")},
        {"a number", net::HttpResult::fromStatus(200, R"({"geocodes":[{"location":120.1}]})")},
        {"something added", net::HttpResult::fromStatus(200, R"({"geocodes":[{"location":"120.1,30.2&x=1"}]})")},
        {"a place in a reply past the cap",
         net::HttpResult::fromStatus(200, R"({"geocodes":[{"location":"120.1306,30.2786"}],"info":")" +
                                              std::string(HttpMapLookup::kMaximumReplyBytes, 'x') + "\"}")},
    };
    const std::string address = "杭州市西湖区文三路90号";
    openWithAddress(address);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.fetcher().on(HttpMapLookup::geocodingAddress(address), c.result);
        ASSERT_TRUE(driver().tap(*unfinishedCell(0).selectMap));
        // The message shows within half a second and the list stays on top.
        driver().advance(0.5);
        EXPECT_NE(driver().viewWithText("地址不正确"), nullptr);
        EXPECT_EQ(navigation->topViewController(), screen.get());
        // Two more seconds later the message is gone, so the next case starts without it.
        driver().advance(2);
        EXPECT_EQ(driver().viewWithText("地址不正确"), nullptr);
    }
}

// A geocoder that does not answer is given up after ten seconds; until then a
// second tap starts nothing, and a reply after that opens nothing.
TEST_F(MeetingPlaceTest, ALookupWithoutReplyEndsAfterTenSeconds)
{
    const std::string address = "杭州市西湖区文三路90号";
    host.fetcher().onBody(HttpMapLookup::geocodingAddress(address), kFound);
    // Replies are held, so the lookup stays open until they are released.
    host.fetcher().setHoldsReplies(true);
    openWithAddress(address);
    ASSERT_TRUE(driver().tap(*unfinishedCell(0).selectMap));
    driver().advance(9.5);
    // At 9.5 seconds a second tap sends no second request and shows no message.
    ASSERT_TRUE(driver().tap(*unfinishedCell(0).selectMap));
    EXPECT_EQ(host.fetcher().requests().size(), 1u);
    EXPECT_EQ(driver().viewWithText("地址不正确"), nullptr);
    // At 10.1 seconds the lookup has been given up and the message shows.
    driver().advance(0.6);
    EXPECT_NE(driver().viewWithText("地址不正确"), nullptr);
    // The late reply is released only after the timeout, and the list stays on top.
    host.fetcher().releaseAllHeld();
    driver().advance(1);
    EXPECT_EQ(navigation->topViewController(), screen.get());
}

TEST_F(MeetingPlaceTest, MeetingsWithoutAPlaceOfferNoMap)
{
    openWithAddress("杭州市西湖区文三路90号", 2);
    // Type 2 leaves the address empty, and the map button is hidden.
    EXPECT_TRUE(unfinishedCell(0).selectMap->isHidden());

    answer("unfinished", page({meeting("m2", 2)}));
    fnd::Value noAddress = meeting("m3", 2);
    noAddress["address"] = "";
    answer("unfinished", page({noAddress}));
    ASSERT_TRUE(driver().pullDown(*screen->tableView));
    driver().advance(1);
    // The reload must show a meeting whose map button is visible; the tap below then sends no
    // lookup and shows no message, as the empty address gives nothing to look up.
    ASSERT_FALSE(unfinishedCell(0).selectMap->isHidden());
    ASSERT_TRUE(driver().tap(*unfinishedCell(0).selectMap));
    driver().advance(1);
    EXPECT_TRUE(host.fetcher().requests().empty());
    EXPECT_EQ(driver().viewWithText("地址不正确"), nullptr);
}
