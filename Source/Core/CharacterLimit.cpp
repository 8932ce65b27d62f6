/*
 * Judges a keyboard edit against a field's limit in UTF-16 units.
 */
#include "Core/CharacterLimit.h"

#include "Foundation/Value.h"

bool editFitsCharacterLimit(const std::string& text, ui::TextRange range, const std::string& replacement, long limit)
{
    long before = fnd::utf16Length(text);
    // E.g. 10 units with 2 replaced by 5 leaves 13.
    long after = before - range.length + fnd::utf16Length(replacement);
    return after <= limit || after < before;
}
