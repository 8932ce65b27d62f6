#include <climits>
#include <gtest/gtest.h>

#include "Graphics/Image.h"
#include "Net/Url.h"
#include "StandInFixture.h"
#include "UI/HtmlText.h"

using MessageAndMapTest = StandInTest;

TEST_F(MessageAndMapTest, SystemMessagesPageByRoleNewestFirst)
{
    // The counts imply ten messages a page: page 1 gives 10 with more to follow, and page 2 gives
    // the remaining 3 and must set lastPage.
    struct Case { const char* name; DispatcherClient::Entries who; const char* type; const char* page; size_t count; bool lastPage; };
    const Case cases[] = {
        {"investor first page", investor(), "1", "1", 10, false},
        {"investor second page", investor(), "1", "2", 3, true},
        {"project side first page", projectSide(), "2", "1", 10, false},
        {"project side second page", projectSide(), "2", "2", 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DispatcherClient::Entries entries = c.who;
        // The role's identifying entries come first and the type and page are appended, so each
        // call is that role asking for its own kind of message.
        entries.insert(entries.end(), {{"type", c.type}, {"pageNo", c.page}});
        fnd::Value reply = client.call("/message/getMessages.json", entries);
        const fnd::Value& messages = fnd::at(reply, "data", "messages");
        ASSERT_EQ(messages.size(), c.count);
        EXPECT_EQ(fnd::at(reply, "page", "lastPage"), c.lastPage);
        // Starting at LONG_MAX lets the first message pass; each later createTime must be no
        // greater than the one before, so the list runs newest first.
        long previous = LONG_MAX;
        for (const auto& message : messages) {
            EXPECT_FALSE(fnd::displayText(fnd::at(message, "messageTitle")).empty());
            EXPECT_FALSE(fnd::displayText(fnd::at(message, "messageDetail")).empty());
            long created = fnd::intValue(fnd::at(message, "createTime"));
            EXPECT_LE(created, previous);
            previous = created;
        }
    }
}

TEST_F(MessageAndMapTest, GeocodingFindsDemoAddressesOnly)
{
    struct Case { const char* name; std::string query; size_t found; };
    // Queries are sent already percent-encoded. The one with a room number appended must still
    // find the single demo address. An unmatched or empty address finds nothing, yet status must
    // still be "1".
    const Case cases[] = {
        {"exact project address", "%E6%9D%AD%E5%B7%9E%E5%B8%82%E8%A5%BF%E6%B9%96%E5%8C%BA%E6%96%87%E4%B8%89%E8%B7%AF90%E5%8F%B7", 1},
        {"address with a room number added", "%E6%9D%AD%E5%B7%9E%E5%B8%82%E8%A5%BF%E6%B9%96%E5%8C%BA%E6%96%87%E4%B8%89%E8%B7%AF90%E5%8F%B7%20302%E5%AE%A4", 1},
        {"unknown address", "%E7%81%AB%E6%98%9F", 0},
        {"no address", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto body = client.get("/v3/geocode/geo?address=" + c.query + "&output=JSON&key=0123456789abcdef0123456789abcdef");
        ASSERT_TRUE(body);
        auto reply = fnd::parseJSON(*body);
        ASSERT_TRUE(reply);
        EXPECT_EQ(fnd::at(*reply, "status"), "1");
        ASSERT_EQ(fnd::at(*reply, "geocodes").size(), c.found);
        if (c.found) {
            // The single match must carry the demo coordinates, the same point the navigation
            // tests use as their destination.
            EXPECT_EQ(fnd::at(fnd::at(fnd::at(*reply, "geocodes"), 0), "location"), "120.1306,30.2786");
        }
    }
}

TEST_F(MessageAndMapTest, PagesAreServedAndNavigationEscapesItsQuery)
{
    // Both static pages must come back as HTML.
    for (const char* path : {"/user/about.htm", "/user/registerAgreement.htm"}) {
        SCOPED_TRACE(path);
        auto page = client.get(path);
        ASSERT_TRUE(page);
        EXPECT_NE(page->find("<html"), std::string::npos);
    }
    // The destination name carries an encoded script tag. The page must show it escaped as text
    // and contain no raw <script>.
    auto navigation = client.get("/navi/?dest=120.1306,30.2786&destName=%3Cscript%3E%E4%BC%9A%E5%9C%BA&hideRouteIcon=1&key=k");
    ASSERT_TRUE(navigation);
    EXPECT_NE(navigation->find("&lt;script&gt;会场"), std::string::npos);
    EXPECT_EQ(navigation->find("<script>"), std::string::npos);
    // A path that climbs out of /files and an upload that does not exist must both yield no body.
    EXPECT_FALSE(client.get("/files/../demo.json"));
    EXPECT_FALSE(client.get("/uploads/nothing.png"));
}

// The navigation page shows a drawn map of the place above its name: the
// picture the page names is served, decodes, and is the same for the same
// place and another for another place; what the query holds never reaches it.
TEST_F(MessageAndMapTest, NavigationPageShowsADrawnMapOfThePlace)
{
    auto page = client.get("/navi/?dest=120.1306%2C30.2786&destName=%E6%96%87%E4%B8%89%E8%B7%AF90%E5%8F%B7&hideRouteIcon=1&key=k");
    ASSERT_TRUE(page);
    const std::vector<ui::HtmlBlock> blocks = ui::htmlBlocks(*page);
    ASSERT_FALSE(blocks.empty());
    EXPECT_EQ(blocks.front().kind, ui::HtmlBlockKind::Image);
    EXPECT_NE(ui::blocksToText(blocks).find("文三路90号"), std::string::npos);
    // The image block's source is resolved against the navigation page's address. The server base
    // is then cut off so the client can fetch the map as a path.
    const std::optional<std::string> address = net::resolveUrl(server.base() + "/navi/", blocks.front().source);
    ASSERT_TRUE(address);
    auto map = client.get(address->substr(server.base().size()));
    ASSERT_TRUE(map);
    const gfx::ImagePtr picture = gfx::Image::decode(*map);
    ASSERT_NE(picture, nullptr);
    // The decoded map must be wider than it is tall.
    EXPECT_GT(picture->size().width, picture->size().height);

    // Asking for the map directly with the same coordinates must give the same bytes, and another
    // point different bytes.
    EXPECT_EQ(client.get("/navi/map.svg?dest=120.1306%2C30.2786"), map);
    EXPECT_NE(client.get("/navi/map.svg?dest=116.3975%2C39.9087"), map);
    // A missing destination, a script tag and a third odd value must each still give a picture
    // that decodes and never echoes "script".
    for (const char* query : {"", "?dest=%3Cscript%3E", "?dest=%E7%81%AB%E6%98%9F"}) {
        SCOPED_TRACE(query);
        auto odd = client.get(std::string("/navi/map.svg") + query);
        ASSERT_TRUE(odd);
        EXPECT_EQ(odd->find("script"), std::string::npos);
        EXPECT_NE(gfx::Image::decode(*odd), nullptr);
    }
}
