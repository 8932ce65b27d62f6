/*
 * Checks that fnd::hexDigitValue accepts hex digits in either case and rejects the characters
 * around them, and that fnd::appendHexByte writes every byte as two digits that read back to it.
 */
#include <optional>
#include <string>
#include <gtest/gtest.h>

#include "Foundation/Hex.h"

TEST(Hex, DigitValuesInEitherCaseAndNothingElse)
{
    struct Case { char digit; std::optional<uint8_t> value; };
    // The rejected cases sit just outside each digit range: '/' and ':' flank '0'-'9', '@' and '`'
    // precede 'A' and 'a', and 'g' and 'G' follow 'f' and 'F'.
    const Case cases[] = {
        {'0', 0}, {'9', 9}, {'a', 10}, {'f', 15}, {'A', 10}, {'F', 15},
        {'g', std::nullopt}, {'G', std::nullopt}, {'/', std::nullopt}, {':', std::nullopt},
        {'@', std::nullopt}, {'`', std::nullopt}, {' ', std::nullopt}, {'\0', std::nullopt},
        {static_cast<char>(0xC3), std::nullopt},
    };
    for (const Case& c : cases) {
        // The cast makes the trace show 0xC3 as 195 rather than a negative value.
        SCOPED_TRACE(std::string("digit ") + std::to_string(static_cast<unsigned char>(c.digit)));
        EXPECT_EQ(fnd::hexDigitValue(c.digit), c.value);
    }
}

TEST(Hex, BytesAppendAsTwoDigitsHighHalfFirst)
{
    std::string text = "%";
    fnd::appendHexByte(text, 0x0A);
    fnd::appendHexByte(text, 0xFF);
    fnd::appendHexByte(text, 0xB0, fnd::LetterCase::Lower);
    // The first two bytes have no case given and come out upper case ("0A", "FF"); only the third
    // asks for lower.
    EXPECT_EQ(text, "%0AFFb0");
    for (int byte = 0; byte < 256; ++byte) {
        std::string written;
        fnd::appendHexByte(written, static_cast<uint8_t>(byte));
        ASSERT_EQ(written.size(), 2u);
        // The high digit counts sixteen times the low one, so "B0" reads back as 11*16 + 0 = 176.
        EXPECT_EQ(*fnd::hexDigitValue(written[0]) * 16 + *fnd::hexDigitValue(written[1]), byte);
    }
}
