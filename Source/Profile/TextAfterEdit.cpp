/*
 * Splices the replacement between the text before the range's start and the text after its end,
 * both found as prefixes.
 */
#include "Profile/TextAfterEdit.h"

#include <algorithm>
#include "Foundation/Value.h"

std::string textAfterEdit(const std::string& text, ui::TextRange range, const std::string& replacement)
{
    // A negative location or length counts as zero.
    const long start = std::max(0L, range.location);
    const long end = start + std::max(0L, range.length);
    const std::string before = fnd::prefixOfLength(text, start);
    const size_t after = fnd::prefixOfLength(text, end).size();
    return before + replacement + text.substr(after);
}
