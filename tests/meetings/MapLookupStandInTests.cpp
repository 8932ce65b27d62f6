#include <cstdlib>
#include <optional>
#include <string>
#include <gtest/gtest.h>

#include "Foundation/Log.h"
#include "Foundation/RunLoop.h"
#include "Meetings/MapLookup.h"
#include "Net/Fetcher.h"
#include "Net/HttpClient.h"
#include "support/StandInProcess.h"

// The map lookup over real HTTP against standin-server's geocoder, which the
// environment variable LANJING_MAP_BASE points at.
class MapLookupStandIn : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.isRunning()) << "standin-server did not start";
        if (const char* saved = std::getenv("LANJING_MAP_BASE"))
            m_savedBase = saved;
        setenv("LANJING_MAP_BASE", server.base().c_str(), 1);
        net::Fetcher::install(nullptr);
    }
    void TearDown() override
    {
        if (m_savedBase)
            setenv("LANJING_MAP_BASE", m_savedBase->c_str(), 1);
        else
            unsetenv("LANJING_MAP_BASE");
    }

    // The coordinate the lookup found; "(no answer)" when it never finished.
    std::string locate(const std::string& address)
    {
        // The outer optional is empty only if the callback never ran ("(no answer)"); an empty
        // inner one means it ran without a coordinate ("(nothing)").
        std::optional<std::optional<std::string>> found;
        lookup.locate(address, [&](const std::optional<std::string>& coordinate) { found = coordinate; });
        fnd::RunLoop::main().runUntil([&] { return found.has_value(); }, 15);
        return found ? found->value_or("(nothing)") : "(no answer)";
    }
    // The address as the geocoder read it from the lookup's request.
    std::string addressTheServerRead(const std::string& address)
    {
        std::optional<net::HttpResult> result;
        net::HttpClient::shared().get(HttpMapLookup::geocodingAddress(address),
                                      [&](const net::HttpResult& reply) { result = reply; }, net::kUnboundedBody);
        fnd::RunLoop::main().runUntil([&] { return result.has_value(); }, 10);
        if (!result || !result->succeeded())
            return "(no reply)";
        std::optional<fnd::Value> reply = fnd::parseJSON(result->body);
        // A body that is not JSON gives an empty string, kept apart from "(no reply)" for a failed
        // request.
        return reply ? fnd::displayText(fnd::at(fnd::at(fnd::at(*reply, "geocodes"), 0), "formatted_address")) : "";
    }

    // Each captured log line goes to a handler that does nothing.
    fnd::LogCapture quiet {[](const std::string&) { }};
    StandInProcess server;
    HttpMapLookup lookup;

private:
    std::optional<std::string> m_savedBase;
};

// Spaces, Chinese, "&", "=", "+", "#" and "%" reach the geocoder exactly as written.
TEST_F(MapLookupStandIn, AddressesArriveExactlyAndKnownPlacesAreFound)
{
    struct Case {
        const char* address;
        const char* coordinate;
    };
    const Case cases[] = {
        {"杭州市西湖区文三路90号", "120.1306,30.2786"},
        {"杭州市西湖区文三路90号 3楼 A&B=C+D#5", "120.1306,30.2786"},
        {"北京市海淀区中关村大街27号 100%+会议室&output=XML", "116.3161,39.9836"},
        {"#北京市朝阳区望京街10号?key=1", "116.4707,39.9968"},
    };
    for (const Case& c : cases) {
        // Labels any failure inside the loop with the address being checked.
        SCOPED_TRACE(c.address);
        EXPECT_EQ(addressTheServerRead(c.address), c.address);
        EXPECT_EQ(locate(c.address), c.coordinate);
    }
}

TEST_F(MapLookupStandIn, AnAddressTheGeocoderDoesNotKnowFindsNothing)
{
    EXPECT_EQ(locate("成都市武侯区天府大道北段966号天府国际金融中心"), "(nothing)");
    // Only part of a known address is expected to find nothing as well.
    EXPECT_EQ(locate("文三路"), "(nothing)");
}
