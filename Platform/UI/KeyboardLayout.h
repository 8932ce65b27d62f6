#pragma once
#include <string>
#include <vector>
#include "Graphics/Geometry.h"

// Where the simulated keyboard's keys lie and what they show, for each kind of
// keyboard a text input asks for: the letter keyboard (three rows of letters
// and a row of 123, space and return) or the number pad of three columns (the
// phone pad adds "+*#" and the decimal pad "." in its bottom-left corner, which
// the plain number pad leaves blank). The keyboard draws these keys; tests read
// them to find a key.
namespace ui {

enum class KeyboardType;

// Keys that show a drawn symbol rather than a title.
enum class KeySymbol { None, Shift, Delete };

struct Key {
    // What the key shows ("q", "7", "空格"); empty for a symbol key.
    std::string title;
    // The letters under a number-pad digit ("ABC"); usually empty.
    std::string subtitle;
    KeySymbol symbol = KeySymbol::None;
    // Shift, delete, 123 and return: drawn in the darker grey of function keys.
    bool isFunctionKey = false;
    // In the keyboard's own coordinates.
    gfx::Rect frame;
};

// The keys of a keyboard `size` big (the keyboard's own frame size), top row first.
std::vector<Key> keyboardKeys(KeyboardType type, gfx::Size size);

} // namespace ui
