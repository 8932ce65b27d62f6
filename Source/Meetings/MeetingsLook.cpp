/*
 * Small helpers for the meeting screens' shared look: the customer-service bar item, a blank back
 * title, and switch-bar buttons whose title colour shows whether they are chosen.
 */
#include "Meetings/MeetingsLook.h"

#include "Core/CustomButton.h"
#include "Core/HouseLook.h"
#include "Core/NavigationBarLook.h"
#include "Graphics/Image.h"
#include "UI/BarButtonItem.h"
#include "UI/Button.h"
#include "UI/NavigationController.h"

namespace meetingsLook {

std::shared_ptr<ui::BarButtonItem> kefuItem(std::function<void()> action)
{
    return pictureBarItem(kKefuPicture, "kefu", std::move(action));
}

void clearBackTitle(ui::ViewController& screen)
{
    // An empty title on the back item leaves the arrow alone on screens pushed from this one.
    screen.navigationItem().setBackBarButtonItem(ui::BarButtonItem::create(""));
}

std::shared_ptr<CustomButton> switchButton(const gfx::Rect& frame, const char* title, bool chosen)
{
    auto button = CustomButton::create(ui::ButtonType::Custom, frame);
    button->setTitleNormal(title);
    button->setTextFont(kSwitchTitleSize);
    showChosen(*button, chosen);
    return button;
}

void showChosen(CustomButton& button, bool chosen)
{
    // Only the title colour marks the choice; font and frame stay as switchButton set them.
    button.setTitleColor(chosen ? HouseColors::themeRed : HouseColors::faintText);
}

} // namespace meetingsLook
