#pragma once
#include <string>
#include <vector>

// What the chat kit's emoticon panel offers: an emoticon (a plain emoji, or
// a big picture sent on its own) and the sets the panel shows in pages, with
// the picture of each set's tab.
enum class EmotionKind { Plain = 0, Png = 1, Gif = 2 };

struct Emotion {
    std::string emotionId;
    std::string name;          // what a big emoticon sends as its text ("[示例1]")
    std::string thumbnail;     // picture name in the panel (a plain one's is its text)
    std::string original;      // picture name in a message
    std::string url;
    EmotionKind kind = EmotionKind::Plain;
};

struct EmotionSet {
    long rows = 3;
    long columns = 7;
    EmotionKind kind = EmotionKind::Plain;
    std::string tabImage;
    std::vector<Emotion> emotions;
};

// The extension keys under which a big emoticon travels with its text
// message, as the customer-service side reads them.
inline constexpr const char* kEmotionIdKey = "emoticonId";
inline constexpr const char* kBigEmotionKey = "isBigEmoticon";

// The kit's plain emoji, in the panel's order.
const std::vector<std::string>& kitEmojis();

// The emoticon codes the kit writes ("[):]") turned into the emoji they
// stand for, in the part of `text` a label can show: a label lays out at
// most gfx::TextLayout::kMaxLaidOutCharacters characters and a code takes a
// few characters for one emoji, so the rest of a text of megabytes (a
// bubble's, a conversation's latest) is never looked at.
std::string convertToSystemEmoticons(const std::string& text);
// The same for a view that shows at most `shownCharacters` characters of the
// text (a one-line preview): only the part that can reach them is converted.
std::string convertToSystemEmoticons(const std::string& text, long shownCharacters);
