/*
 * Checks a DES block cipher whose encrypt and decrypt return an optional byte vector. Encrypt adds
 * a filling block and decrypt takes it off again. Both use the key text's first eight bytes,
 * padded with zero bytes when shorter. Both return nullopt for refused keys, and decrypt also
 * returns nullopt for input that is not whole blocks.
 */
#include <string>
#include <gtest/gtest.h>

#include "Foundation/DesCipher.h"

namespace {

using Bytes = fnd::DesCipher::Bytes;

// Reads two hex digits per byte; an odd last digit is dropped because the loop needs a full pair.
Bytes bytesFromHex(const std::string& hex)
{
    Bytes bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

std::string keyFromHex(const std::string& hex)
{
    Bytes bytes = bytesFromHex(hex);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

TEST(DesCipher, StandardVectorsWithTheirFillingBlock)
{
    struct Case { const char* name; std::string keyHex; std::string plainHex; std::string cipherHex; };
    // Each cipher text is one block longer than its plain text; the extra block is the encrypted
    // filling.
    const Case cases[] = {
        {"textbook block", "133457799BBCDFF1", "0123456789ABCDEF", "85E813540F0AB405FDF2E174492922F8"},
        {"\"Now is t\"", "0123456789ABCDEF", "4E6F772069732074", "3FA40E8A984D4815086F9A1D74C94D4E"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string key = keyFromHex(c.keyHex);
        EXPECT_EQ(fnd::DesCipher::encrypt(bytesFromHex(c.plainHex), key), bytesFromHex(c.cipherHex));
        EXPECT_EQ(fnd::DesCipher::decrypt(bytesFromHex(c.cipherHex), key), bytesFromHex(c.plainHex));
    }
}

TEST(DesCipher, FillingAlwaysCompletesABlockAndComesOffAgain)
{
    for (size_t length = 0; length <= 17; ++length) {
        SCOPED_TRACE(length);
        const Bytes plain(length, static_cast<uint8_t>(0xA5));
        std::optional<Bytes> cipher = fnd::DesCipher::encrypt(plain, "kiro$feb");
        ASSERT_TRUE(cipher.has_value());
        // Filling completes a block even when no block is short: 0 to 7 bytes give 8, 8 bytes give
        // 16 and 17 bytes give 24.
        EXPECT_EQ(cipher->size(), 8 * (length / 8 + 1));
        EXPECT_EQ(fnd::DesCipher::decrypt(*cipher, "kiro$feb"), plain);
    }
}

TEST(DesCipher, KeyIsTheFirstEightBytesZeroFilled)
{
    const Bytes plain = bytesFromHex("0011223344");
    // Only the first eight key bytes count, shorter key text is padded with zero bytes, and a
    // single differing byte still changes the result.
    EXPECT_EQ(fnd::DesCipher::encrypt(plain, "kiro$feb!quiv^73"), fnd::DesCipher::encrypt(plain, "kiro$feb"));
    EXPECT_EQ(fnd::DesCipher::encrypt(plain, "abc"), fnd::DesCipher::encrypt(plain, std::string("abc\0\0\0\0\0", 8)));
    EXPECT_NE(fnd::DesCipher::encrypt(plain, "abc"), fnd::DesCipher::encrypt(plain, "abd"));
}

TEST(DesCipher, WeakKeysAreRefused)
{
    struct Case { const char* name; std::string key; };
    const Case cases[] = {
        {"all ones with parity", keyFromHex("0101010101010101")},
        {"empty key text fills with zeros", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fnd::DesCipher::encrypt(bytesFromHex("00"), c.key), std::nullopt);
        EXPECT_EQ(fnd::DesCipher::decrypt(Bytes(8, 0), c.key), std::nullopt);
    }
}

TEST(DesCipher, DecryptRefusesWhatIsNotWholeBlocks)
{
    // Zero-length input counts as not whole blocks, since any valid cipher text holds at least the
    // filling block.
    for (size_t length : {0, 1, 7, 9, 15}) {
        SCOPED_TRACE(length);
        EXPECT_EQ(fnd::DesCipher::decrypt(Bytes(length, 0x41), "kiro$feb"), std::nullopt);
    }
}
