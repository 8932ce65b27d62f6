/*
 * Checks that the Chinese texts in the interface JSON files use full-width punctuation. The
 * codePoints helper decodes UTF-8 by hand, isChinese classifies each code point, and
 * halfWidthPunctuationIn returns the first ASCII mark that touches a Chinese character. One test
 * pins the helper's behaviour on sample strings. The other parses every .json file in the
 * interfaces folder and runs the helper over each control's text and placeholder.
 */
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include "Foundation/Value.h"

namespace {

// The code points of a UTF-8 text (a broken sequence reads as U+FFFD).
std::vector<char32_t> codePoints(const std::string& text)
{
    std::vector<char32_t> points;
    // The index advances by the length of each sequence, not by one byte.
    for (size_t index = 0; index < text.size();) {
        const auto lead = static_cast<unsigned char>(text[index]);
        // The lead byte gives the length: below 0x80 is one byte, 0xC0 and up two, 0xE0 and up
        // three, 0xF0 and up four. A stray continuation byte (0x80–0xBF) falls through to one.
        // Example: "，" starts with 0xEF, so its length is three.
        const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // The mask keeps only the payload bits of the lead byte: 0x1F for two bytes, 0x0F for
        // three, 0x07 for four.
        char32_t point = length == 1 ? lead : lead & (0x3F >> (length - 1));
        // Stopping at the end of the text means a cut-off sequence yields a partial value instead
        // of reading past the string.
        for (size_t more = 1; more < length && index + more < text.size(); ++more)
            point = (point << 6) | (static_cast<unsigned char>(text[index + more]) & 0x3F);
        // Only a lone byte of 0x80 or above becomes U+FFFD.
        points.push_back(length == 1 && lead >= 0x80 ? U'\uFFFD' : point);
        index += length;
    }
    return points;
}

bool isChinese(char32_t point)
{
    // The first range runs from CJK symbols and punctuation up through the unified ideographs. The
    // second is the full-width forms block, so "，" (U+FF0C) itself counts as Chinese.
    return (point >= 0x3000 && point <= 0x9FFF) || (point >= 0xFF00 && point <= 0xFFEF);
}

// ASCII punctuation written next to a Chinese character, where a Chinese
// sentence takes the full-width form ("，" not ",").
std::string halfWidthPunctuationIn(const std::string& text)
{
    // Only these eight ASCII marks are checked; "_", quotes and other marks pass.
    const std::u32string marks = U",.?!:;()";
    const std::vector<char32_t> points = codePoints(text);
    for (size_t index = 0; index < points.size(); ++index) {
        if (marks.find(points[index]) == std::u32string::npos)
            continue;
        const bool before = index > 0 && isChinese(points[index - 1]);
        const bool after = index + 1 < points.size() && isChinese(points[index + 1]);
        // Returns the first offending mark only. Every mark is below 0x80, so it fits in one char.
        if (before || after)
            return std::string(1, static_cast<char>(points[index]));
    }
    return {};
}

} // namespace

TEST(InterfaceTextsCheck, FindsHalfWidthPunctuationInChineseOnly)
{
    EXPECT_EQ(halfWidthPunctuationIn("很抱歉,您的认证未通过审核。"), ",");
    EXPECT_EQ(halfWidthPunctuationIn("名片(点击可更换)"), "(");
    EXPECT_EQ(halfWidthPunctuationIn("很抱歉，您的认证未通过审核。"), "");
    EXPECT_EQ(halfWidthPunctuationIn("wang_haoran, 3.5"), "");
}

// The texts of our own interface files read as Chinese: full-width commas,
// stops and brackets in every label, button title and placeholder.
TEST(InterfaceTexts, ChineseTextsUseFullWidthPunctuation)
{
    const std::filesystem::path folder = std::filesystem::path(LANJING_SOURCE_DIR) / "Source/Core/Interfaces";
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".json")
            continue;
        ++files;
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        std::optional<fnd::Value> description = fnd::parseJSON(text.str());
        ASSERT_TRUE(description);
        for (const fnd::Value& control : fnd::at(*description, "controls")) {
            for (const char* key : {"text", "placeholder"}) {
                const std::string shown = fnd::displayText(fnd::at(control, key));
                EXPECT_EQ(halfWidthPunctuationIn(shown), "") << shown;
            }
        }
    }
    // Requiring at least five files keeps the test from passing with nothing checked if the folder
    // holds no .json files.
    EXPECT_GE(files, 5u);
}
