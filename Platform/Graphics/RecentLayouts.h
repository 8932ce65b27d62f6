#pragma once
#include <memory>
#include <string>
#include <string_view>
#include "Graphics/TextLayout.h"

// The layouts of long texts made lately, so that a long text measured for a
// row's height, measured again by its cell's layout and drawn by its label
// within one frame is shaped once. A layout serves a later request for the
// same text, style and width when it was made for the same height, or when
// the whole text fitted and fits the height asked for too: the lines are
// then the same. Texts shorter than kShortestKept are cheap to lay out again
// and are not kept. Safe from any thread.
namespace gfx {

class RecentLayouts {
public:
    static constexpr size_t kShortestKept = 1024;
    static constexpr size_t kLayoutsKept = 32;

    // `text` is what the layout reads of the text (at most
    // TextLayout::kMaxLaidOutCharacters) and `cutShort` whether the text goes on past it.
    struct Key {
        std::string_view text;
        bool cutShort = false;
        const TextStyle& style;
        double maxWidth = 0;
        double maxHeight = 0;
    };

    static std::shared_ptr<const LaidOutText> find(const Key& key);
    // `filledBox`: the layout stopped at the height or the line count.
    static void keep(const Key& key, std::shared_ptr<const LaidOutText> layout, bool filledBox);
};

} // namespace gfx
