#include <gtest/gtest.h>

#include <string>
#include "Net/Url.h"

namespace {

TEST(UrlParser, AcceptsHttpAddressesAndTakesThemApart)
{
    struct Case {
        const char* name;
        std::string text;
        net::Url expected;
    };
    const Case cases[] = {
        {"host only", "http://example.com", {"http", "example.com", 80, "/", "", ""}},
        {"https default port", "https://example.com/a/b.pdf", {"https", "example.com", 443, "/a/b.pdf", "", ""}},
        {"explicit port and query", "http://127.0.0.1:8080/mainDispatcher/dispatcher.htm?x=1&y=%E5",
         {"http", "127.0.0.1", 8080, "/mainDispatcher/dispatcher.htm", "x=1&y=%E5", ""}},
        {"scheme in capitals", "HTTP://Example.com/", {"http", "Example.com", 80, "/", "", ""}},
        {"query without path", "http://h?q=1", {"http", "h", 80, "/", "q=1", ""}},
        {"fragment", "http://h/p?q#top", {"http", "h", 80, "/p", "q", "top"}},
        {"ipv6 literal with port", "http://[::1]:9000/x", {"http", "[::1]", 9000, "/x", "", ""}},
        {"ipv6 literal", "https://[2001:db8::1]/", {"https", "[2001:db8::1]", 443, "/", "", ""}},
        {"highest port", "http://h:65535/", {"http", "h", 65535, "/", "", ""}},
        {"sub-delimiters in path", "http://h/a;b=c,d!$'()*+:@~", {"http", "h", 80, "/a;b=c,d!$'()*+:@~", "", ""}},
        {"question mark inside query", "http://h/p?a=?", {"http", "h", 80, "/p", "a=?", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<net::Url> url = net::parseUrl(c.text);
        ASSERT_TRUE(url.has_value());
        EXPECT_EQ(url->scheme, c.expected.scheme);
        EXPECT_EQ(url->host, c.expected.host);
        EXPECT_EQ(url->port, c.expected.port);
        EXPECT_EQ(url->path, c.expected.path);
        EXPECT_EQ(url->query, c.expected.query);
        EXPECT_EQ(url->fragment, c.expected.fragment);
    }
}

TEST(UrlParser, RejectsWhatIsNotAStrictHttpAddress)
{
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"empty", ""},
        {"no scheme", "example.com/a"},
        {"relative", "/user/about.htm"},
        {"other scheme", "ftp://example.com/"},
        {"file scheme", "file:///etc/passwd"},
        {"script scheme", "javascript://alert(1)"},
        {"missing host", "http:///path"},
        {"missing host before port", "http://:80/"},
        {"user information", "http://user:pass@example.com/"},
        {"space in path", "http://h/a b"},
        {"space in host", "http://exa mple.com/"},
        {"trailing space", "http://h/a "},
        {"newline", "http://h/a\nb"},
        {"tab in query", "http://h/?a=\t"},
        {"nul byte", std::string("http://h/a\0b", 12)},
        {"non-ascii path", "http://h/岚鲸.pdf"},
        {"empty port", "http://h:/"},
        {"port zero", "http://h:0/"},
        {"port too large", "http://h:65536/"},
        {"port not digits", "http://h:8o/"},
        {"negative port", "http://h:-1/"},
        {"two ports", "http://h:80:81/"},
        {"malformed escape", "http://h/a%zz"},
        {"cut escape", "http://h/a%4"},
        {"unclosed ipv6", "http://[::1/"},
        {"bad ipv6 character", "http://[::g]/"},
        {"quote in path", "http://h/a\"b"},
        {"backslash", "http://h\\evil.com/"},
        {"hash inside fragment", "http://h/#a#b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(net::parseUrl(c.text).has_value());
    }
}

} // namespace

namespace {

TEST(UrlResolver, ResolvesAPagesReferencesAsABrowserDoes)
{
    struct Case { const char* name; const char* base; const char* reference; std::optional<std::string> expected; };
    const Case cases[] = {
        {"absolute stays", "http://h/a/b.htm", "https://cdn.test/x.png", "https://cdn.test/x.png"},
        {"root relative", "http://127.0.0.1:8080/navi/?dest=1", "/navi/map.svg?dest=1%2C2", "http://127.0.0.1:8080/navi/map.svg?dest=1%2C2"},
        {"beside the page", "http://h/a/b.htm", "c.png", "http://h/a/c.png"},
        {"beside a folder page", "http://h/navi/?x=1", "map.svg?y=2", "http://h/navi/map.svg?y=2"},
        {"up a folder", "http://h/a/b/c.htm", "../d.png", "http://h/a/d.png"},
        {"no higher than the root", "http://h/a.htm", "../../d.png", "http://h/d.png"},
        {"dot segments", "http://h/a/b.htm", "./x/./y/../z.png", "http://h/a/x/z.png"},
        {"query only", "http://h/p?old=1", "?new=2", "http://h/p?new=2"},
        {"same scheme, other host", "https://h/p", "//cdn.test/x.png", "https://cdn.test/x.png"},
        {"default port left out", "http://h:80/a/", "b.png", "http://h/a/b.png"},
        {"base that is no web address", "file:///plans/7.html", "map.png", std::nullopt},
        {"broken absolute reference", "http://h/", "http://bad host/x", std::nullopt},
        {"space in a relative reference", "http://h/", "a b.png", std::nullopt},
        {"an address inside a relative query", "http://h/a/", "go?to=http://x", "http://h/a/go?to=http://x"},
        {"another scheme", "http://h/", "mailto:a@b.c", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(net::resolveUrl(c.base, c.reference), c.expected);
    }
}

} // namespace
