#pragma once
#include <string_view>

// Text checks the forms may use.
class Valid {
public:
    // True when the whole text is one or more characters from U+4E00 to U+9FA5.
    // Text that is not valid UTF-8 is false.
    static bool isChinese(std::string_view text);
};
