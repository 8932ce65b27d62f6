#include "Projects/ProjectCardText.h"

#include <string_view>
#include "Foundation/Value.h"
#include "Graphics/TextLayout.h"

std::string introductionText(const std::string& whole)
{
    // A label keeps no more of a text than this; a server's megabyte is
    // neither read nor copied past it.
    const std::string_view intro = gfx::TextLayout::keptPart(whole);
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
    // Each part only as far as a label could show it.
    std::string lead = std::string(gfx::TextLayout::keptPart(amount)) + "万";
    std::string text = lead + "/";
    text += gfx::TextLayout::keptPart(city);
    text += "/";
    text += gfx::TextLayout::keptPart(raund);
    return {std::move(text), fnd::utf16Length(lead)};
}
