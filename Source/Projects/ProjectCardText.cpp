#include "Projects/ProjectCardText.h"

#include "Foundation/Value.h"

std::string introductionText(const std::string& intro)
{
    std::string text;
    text.reserve(intro.size());
    for (size_t index = 0; index < intro.size(); ++index) {
        if (intro[index] == '/' && index + 1 < intro.size() && intro[index + 1] == 'n') {
            text += '\n';
            ++index;
        } else {
            text += intro[index];
        }
    }
    return text;
}

AmountLine amountLine(const std::string& amount, const std::string& city, const std::string& raund)
{
    std::string lead = amount + "万";
    return {lead + "/" + city + "/" + raund, fnd::utf16Length(lead)};
}
