/*
 * Checks that the MD5 and SHA-256 digests of a byte string come back as lower-case hex, for empty
 * input, ASCII text, a single zero byte and a multi-byte UTF-8 character.
 */
#include <string>
#include <gtest/gtest.h>

#include "Foundation/Digest.h"

TEST(Digest, KnownDigestsInLowerCaseHex)
{
    // The bytes are held in a std::string, so std::string(1, '\0') keeps its zero byte, where a C
    // string literal would end at it.
    struct Case { const char* name; std::string bytes; const char* md5; const char* sha256; };
    const Case cases[] = {
        {"empty", "", "d41d8cd98f00b204e9800998ecf8427e",
         "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "abc", "900150983cd24fb0d6963f7d28e17f72",
         "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"one zero byte", std::string(1, '\0'), "93b885adfe0da089cdf634904fd59f71",
         "6e340b9cffb37a989ca544e6bb780a2c78901d3fb33738768511a30617afa01d"},
        {"UTF-8 bytes", "中", "aed1dfbc31703955e64806b799b67645",
         "a567bdaa11367f260f0708391f4d10766b5962f565d9e432f17981a3584fe1e2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fnd::Digest::md5Hex(c.bytes), c.md5);
        EXPECT_EQ(fnd::Digest::sha256Hex(c.bytes), c.sha256);
    }
}
