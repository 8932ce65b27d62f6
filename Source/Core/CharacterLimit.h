#pragma once
#include <string>
#include "UI/TextInput.h"

// Whether a keyboard edit keeps a field within `limit` characters (counted as
// the phone counts them). The text the edit would leave is judged, not where
// the edit starts, so a paste cannot overflow the field; an edit that
// shortens the text is always allowed, so a deletion never gets stuck.
bool editFitsCharacterLimit(const std::string& text, ui::TextRange range, const std::string& replacement, long limit);
