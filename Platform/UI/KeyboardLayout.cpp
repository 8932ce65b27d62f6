#include "UI/KeyboardLayout.h"

#include "UI/TextInput.h"

namespace ui {

namespace {

// The gap between two keys and between a key and the keyboard's edge.
constexpr double kGap = 6;

// The letter keyboard: ten key widths across, four rows.
constexpr double kLetterColumns = 10;
constexpr int kRows = 4;
const char* const kLetterRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};

Key textKey(std::string title, gfx::Rect frame, bool isFunctionKey = false)
{
    Key key;
    key.title = std::move(title);
    key.isFunctionKey = isFunctionKey;
    key.frame = frame;
    return key;
}

Key symbolKey(KeySymbol symbol, gfx::Rect frame)
{
    Key key;
    key.symbol = symbol;
    key.isFunctionKey = true;
    key.frame = frame;
    return key;
}

std::vector<Key> letterKeys(gfx::Size size)
{
    const double pitch = size.width / kLetterColumns;
    const double rowPitch = size.height / kRows;
    // A key from column `from` (in key widths, halves allowed) spanning `span` widths on `row`.
    auto place = [&](int row, double from, double span) {
        return gfx::Rect{from * pitch + kGap / 2, row * rowPitch + kGap, span * pitch - kGap, rowPitch - 2 * kGap};
    };
    std::vector<Key> keys;
    for (int row = 0; row < 3; ++row) {
        const std::string letters = kLetterRows[row];
        // The middle row is a half key in; the bottom row leaves room for shift.
        const double indent = row == 0 ? 0 : row == 1 ? 0.5 : 1.5;
        for (size_t index = 0; index < letters.size(); ++index)
            keys.push_back(textKey(letters.substr(index, 1), place(row, indent + static_cast<double>(index), 1)));
    }
    keys.push_back(symbolKey(KeySymbol::Shift, place(2, 0, 1.5)));
    keys.push_back(symbolKey(KeySymbol::Delete, place(2, 8.5, 1.5)));
    keys.push_back(textKey("123", place(3, 0, 2.5), true));
    keys.push_back(textKey("空格", place(3, 2.5, 5)));
    keys.push_back(textKey("换行", place(3, 7.5, 2.5), true));
    return keys;
}

// The bottom-left key of a number pad, or the empty text for none.
std::string cornerKey(KeyboardType type)
{
    switch (type) {
    case KeyboardType::PhonePad:
        return "+*#";
    case KeyboardType::DecimalPad:
        return ".";
    default:
        return {};
    }
}

std::vector<Key> numberPadKeys(KeyboardType type, gfx::Size size)
{
    constexpr int kColumns = 3;
    const char* const kLetters[] = {"", "ABC", "DEF", "GHI", "JKL", "MNO", "PQRS", "TUV", "WXYZ"};
    const double width = (size.width - (kColumns + 1) * kGap) / kColumns;
    const double height = (size.height - (kRows + 1) * kGap) / kRows;
    auto place = [&](int row, int column) {
        return gfx::Rect{kGap + column * (width + kGap), kGap + row * (height + kGap), width, height};
    };
    std::vector<Key> keys;
    for (int digit = 1; digit <= 9; ++digit) {
        Key key = textKey(std::to_string(digit), place((digit - 1) / kColumns, (digit - 1) % kColumns));
        key.subtitle = kLetters[digit - 1];
        keys.push_back(key);
    }
    if (std::string corner = cornerKey(type); !corner.empty())
        keys.push_back(textKey(corner, place(3, 0), true));
    keys.push_back(textKey("0", place(3, 1)));
    keys.push_back(symbolKey(KeySymbol::Delete, place(3, 2)));
    return keys;
}

} // namespace

std::vector<Key> keyboardKeys(KeyboardType type, gfx::Size size)
{
    if (!(size.width > 0) || !(size.height > 0))
        return {};
    return type == KeyboardType::Default ? letterKeys(size) : numberPadKeys(type, size);
}

} // namespace ui
