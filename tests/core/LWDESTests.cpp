/*
 * Tests LWDES, which enciphers text with DES under kDESKey and writes the result as upper-case
 * hex. Encoding always adds filling, from one byte up to a whole block. Decoding accepts either
 * case of hex digits and returns nullopt for malformed hex, partial blocks or bad filling.
 * firstBlockHex makes cipher blocks with chosen filling bytes for those refusal cases.
 */
#include <random>
#include <string>
#include <gtest/gtest.h>

#include "Core/LWDES.h"

namespace {

LWDES::Bytes bytesOf(std::string_view text)
{
    return LWDES::Bytes(text.begin(), text.end());
}

// The first cipher block of eight chosen plain bytes: DESEncrypt always adds a
// filling block, so this is how a block with bad filling is made.
std::string firstBlockHex(std::string_view eightBytes)
{
    auto cipher = LWDES::DESEncrypt(bytesOf(eightBytes), kDESKey);
    // Keeps only the first eight cipher bytes, the block of the chosen plain bytes, and drops the
    // filling block encoding added.
    return LWDES::stringWithHexBytes2(LWDES::Bytes(cipher->begin(), cipher->begin() + 8));
}

} // namespace

TEST(LWDES, EnciphersKnownRequestTexts)
{
    struct Case { const char* name; std::string plain; std::string hex; };
    // Sizes follow the filling: 7 bytes give one block (16 digits) and 8 bytes give two (32). The
    // 21-byte banner path pads to 24 bytes, which is 48 digits. Empty text gives empty hex, with
    // no filling block.
    const Case cases[] = {
        {"signed-out banner request", "/user/getBanner.json?", "373C34C8A12B43926199BAE11DE58D9FC790D78B602D2DE2"},
        {"seven bytes fill one block", "1234567", "41FEC18ED0FC3502"},
        {"eight bytes add a filling block", "12345678", "13A43A0FD0836CE7DC2D4448D02E341D"},
        {"escaped query with Chinese keyword",
         "/project/query.json?type=1&keyWord=%E4%B8%AD%E6%96%87%20a%25b%23&pageNo=1",
         "231C1C7F9F884E7D376B2ED49DA780A179B6C70E8407E5335AEC422933691C4D27074FD427881154BA404767E9289CC6F3F4F24487A60F6F878D128C7F4C42FDB64BA172E4DF8103516B5406314755B6"},
        {"empty text stays empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LWDES::desStringFromString(c.plain, kDESKey), c.hex);
    }
}

TEST(LWDES, OnlyTheFirstEightKeyBytesTakeEffect)
{
    EXPECT_EQ(LWDES::desStringFromString("1234567", "kiro$feb"), "41FEC18ED0FC3502");
    EXPECT_NE(LWDES::desStringFromString("1234567", "Kiro$feb!quiv^73"), "41FEC18ED0FC3502");
}

TEST(LWDES, ReversePairRestoresRandomTexts)
{
    const std::string pieces[] = {"a", "Z", "7", "&", "=", "%", " ", "中", "文", "岚鲸", "😀", "/n"};
    // A fixed seed makes every run build the same texts.
    std::mt19937 generator(20160409);
    std::uniform_int_distribution<size_t> pick(0, std::size(pieces) - 1);
    // Lengths count pieces, not bytes; "中", "岚鲸" and "😀" add several bytes each.
    for (size_t length = 0; length < 40; ++length) {
        std::string text;
        for (size_t i = 0; i < length; ++i)
            text += pieces[pick(generator)];
        SCOPED_TRACE(text);
        std::string hex = LWDES::desStringFromString(text, kDESKey);
        // Expected size: (bytes / 8 + 1) blocks of 16 digits each, so 7 bytes give 16 and 8 bytes
        // give 32.
        EXPECT_EQ(hex.size(), text.empty() ? 0 : 16 * (text.size() / 8 + 1));
        EXPECT_EQ(LWDES::decodeStringFromDesString(hex, kDESKey), text);
    }
}

TEST(LWDES, ReversePairAcceptsLowerCaseDigits)
{
    // Lower-case digits decode even though encoding writes upper case.
    EXPECT_EQ(LWDES::decodeStringFromDesString("41fec18ed0fc3502", kDESKey), "1234567");
}

TEST(LWDES, ReversePairRefusesMalformedCipherText)
{
    struct Case { const char* name; std::string hex; };
    // In the last three cases the final byte is the filling count. 0 is never valid; 0x02 claims
    // two filling bytes while the byte before it is 0x01; 0x09 is longer than an eight-byte block.
    const Case cases[] = {
        {"odd number of digits", "41FEC18ED0FC350"},
        {"not hexadecimal", "41FEC18ED0FC35G2"},
        {"half a block", "41FEC18E"},
        {"block and a half", "13A43A0FD0836CE7DC2D4448"},
        {"filling block cut off", "13A43A0FD0836CE7"},
        {"filling of zero", firstBlockHex(std::string("1234567\0", 8))},
        {"filling bytes disagree", firstBlockHex("123456\x01\x02")},
        {"filling longer than a block", firstBlockHex("1234567\x09")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LWDES::decodeStringFromDesString(c.hex, kDESKey), std::nullopt);
    }
    // Empty hex decodes to empty text, but DESDecrypt itself refuses empty bytes.
    EXPECT_EQ(LWDES::DESDecrypt({}, kDESKey), std::nullopt);
}
