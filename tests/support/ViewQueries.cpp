#include "support/ViewQueries.h"

#include "UI/Button.h"
#include "UI/View.h"

std::vector<ui::Button*> buttonsIn(ui::View& root)
{
    std::vector<ui::Button*> buttons;
    if (auto* button = dynamic_cast<ui::Button*>(&root))
        buttons.push_back(button);
    for (const auto& subview : root.subviews()) {
        std::vector<ui::Button*> inside = buttonsIn(*subview);
        buttons.insert(buttons.end(), inside.begin(), inside.end());
    }
    return buttons;
}
