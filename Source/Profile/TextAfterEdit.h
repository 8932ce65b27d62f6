#pragma once
#include <string>
#include "UI/TextInput.h"

// The text that a keyboard edit of `range` (UTF-16 units, as the delegate
// hears it) with `replacement` would leave; ranges past the end are clamped.
std::string textAfterEdit(const std::string& text, ui::TextRange range, const std::string& replacement);
