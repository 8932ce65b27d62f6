/*
 * Holds the kit's table of emoticon codes and its plain emoji, and turns codes in message text
 * into emoji. kitEmojis() builds the panel's list once: the table's emoji in table order, then
 * further emoji. Conversion first cuts the text to a prefix sized for what a view can show. It
 * then scans left to right, replacing a matching code at each '[' and copying every other byte
 * unchanged.
 */
#include "Messages/Kit/Emotion.h"

#include <algorithm>
#include <utility>

#include "Foundation/Value.h"
#include "Graphics/TextLayout.h"

namespace {

// A code is at most a few characters for one emoji.
constexpr long kCharactersPerCode = 4;

// Codes and the emoji they show; the emoji are those the panel offers first.
const std::pair<const char*, const char*> kCodes[] = {
    {"[):]", "😊"}, {"[:D]", "😃"}, {"[;)]", "😉"}, {"[:-o]", "😮"}, {"[:p]", "😋"},
    {"[(H)]", "😎"}, {"[:@]", "😡"}, {"[:s]", "😖"}, {"[:$]", "😳"}, {"[:(]", "😞"},
    {"[:'(]", "😭"}, {"[:|]", "😐"}, {"[(a)]", "😇"}, {"[8o|]", "😣"}, {"[8-|]", "😆"},
    {"[+o(]", "😱"}, {"[<o)]", "😘"}, {"[|-)]", "😪"}, {"[*-)]", "😕"}, {"[:-#]", "😷"},
};

} // namespace

const std::vector<std::string>& kitEmojis()
{
    // Built on the first call through a function-local static, which C++ initialises once even
    // with concurrent callers.
    static const std::vector<std::string> emojis = [] {
        std::vector<std::string> list;
        for (const auto& [code, emoji] : kCodes)
            list.push_back(emoji);
        for (const char* more : {"😀", "😁", "😂", "😄", "😅", "😍", "😏", "😒", "😓", "😔", "😚", "😜", "😝", "😠",
                                 "😢", "😌", "😥", "😨", "😩", "😫"})
            list.push_back(more);
        return list;
    }();
    return emojis;
}

std::string convertToSystemEmoticons(const std::string& whole)
{
    // With no count given, the limit is what any label lays out.
    return convertToSystemEmoticons(whole, static_cast<long>(gfx::TextLayout::kMaxLaidOutCharacters));
}

std::string convertToSystemEmoticons(const std::string& whole, long shownCharacters)
{
    // A negative count is treated as 0. ConversationCell's kPreviewCharacters of 200 gives a
    // prefix of length 800, as fnd::prefixOfLength counts it. A code cut by that boundary stays as
    // its raw characters.
    const std::string text = fnd::prefixOfLength(whole, kCharactersPerCode * std::max(0L, shownCharacters));
    std::string converted;
    converted.reserve(text.size());
    size_t index = 0;
    while (index < text.size()) {
        bool replaced = false;
        if (text[index] == '[') {
            // Codes are tried in table order and the first match wins. A '[' that starts no code
            // is copied as an ordinary byte.
            for (const auto& [code, emoji] : kCodes) {
                const std::string_view candidate(code);
                if (text.compare(index, candidate.size(), candidate) == 0) {
                    converted += emoji;
                    index += candidate.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            converted += text[index++];
    }
    return converted;
}
