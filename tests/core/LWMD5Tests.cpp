/*
 * Checks the digest helpers: text and byte buffers hash to 32-character lower-case hex, the
 * time-based string is such a digest and varies between calls, and millisecond counts convert to
 * and from fractional seconds.
 */
#include <set>
#include <gtest/gtest.h>

#include "Core/LWMD5.h"

TEST(LWMD5, DigestsAsLowerCaseHex)
{
    struct Case { const char* name; std::string text; std::string digest; };
    const Case cases[] = {
        {"empty text", "", "d41d8cd98f00b204e9800998ecf8427e"},
        {"ascii", "abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"utf-8 bytes of Chinese", "中文", "a7bac2239fcdcb3a067903d8077c4a07"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LWMD5::md5(c.text), c.digest);
    }
    // The byte-buffer form matches the text form for the same bytes, but an empty buffer yields an
    // empty string rather than the digest of no bytes.
    EXPECT_EQ(LWMD5::MD5WithData({'a', 'b', 'c'}), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(LWMD5::MD5WithData({}), "");
}

TEST(LWMD5, NowStringIsADigestThatChanges)
{
    std::set<std::string> seen;
    // Fifty calls must not all return one value; the test asks only for at least two distinct
    // results among them.
    for (int i = 0; i < 50; ++i) {
        std::string text = LWMD5::getOnlyStringByNowDate();
        ASSERT_EQ(text.size(), 32u);
        EXPECT_EQ(text.find_first_not_of("0123456789abcdef"), std::string::npos);
        seen.insert(text);
    }
    EXPECT_GT(seen.size(), 1u);
}

TEST(LWMD5, MillisecondsAndDatesConvertBothWays)
{
    // Milliseconds divide by 1000, so 1460165400123 becomes 1460165400.123; the reverse
    // multiplies, so 1460165400.5 gives 1460165400500.
    EXPECT_DOUBLE_EQ(LWMD5::getDateTimeFromMilliSeconds(1460165400123), 1460165400.123);
    EXPECT_EQ(LWMD5::getDateTimeTOMilliSeconds(1460165400.5), 1460165400500u);
}
