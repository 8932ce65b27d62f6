#include "Meetings/MeetingsLook.h"

#include "Graphics/Image.h"
#include "UI/BarButtonItem.h"
#include "UI/Button.h"
#include "UI/NavigationBar.h"
#include "UI/NavigationController.h"

namespace meetingsLook {

void styleBar(ui::NavigationController* navigation)
{
    if (!navigation)
        return;
    ui::NavigationBar& bar = navigation->navigationBar();
    bar.setTranslucent(false);
    bar.setBarTintColor(gfx::kThemeRed);
    bar.setTintColor(gfx::Color::white());
    bar.setTitleTextColor(gfx::Color::white());
}

std::shared_ptr<ui::BarButtonItem> kefuItem(std::function<void()> action)
{
    return pictureItem("kefu", "kefu", std::move(action));
}

std::shared_ptr<ui::BarButtonItem> pictureItem(const char* image, const char* name, std::function<void()> action)
{
    auto button = ui::Button::create(ui::ButtonType::Custom, {0, 0, 30, 30});
    button->setImage(gfx::imageNamed(image));
    button->setName(name);
    button->addAction([action = std::move(action)](ui::Button&) {
        if (action)
            action();
    });
    return ui::BarButtonItem::createWithCustomView(button);
}

void clearBackTitle(ui::ViewController& screen)
{
    screen.navigationItem().setBackBarButtonItem(ui::BarButtonItem::create(""));
}

} // namespace meetingsLook
