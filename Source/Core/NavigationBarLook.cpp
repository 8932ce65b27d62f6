#include "Core/NavigationBarLook.h"

#include "Graphics/Image.h"
#include "UI/BarButtonItem.h"
#include "UI/Button.h"
#include "UI/NavigationBar.h"
#include "UI/NavigationController.h"

std::shared_ptr<ui::BarButtonItem> pictureBarItem(const std::string& picture, const std::string& name,
                                                  std::function<void()> action, gfx::Size size)
{
    auto button = ui::Button::create(ui::ButtonType::Custom, {0, 0, size.width, size.height});
    button->setImage(gfx::imageNamed(picture));
    button->setName(name);
    button->addAction([action = std::move(action)](ui::Button&) {
        if (action)
            action();
    });
    return ui::BarButtonItem::createWithCustomView(std::move(button));
}

void paintNavigationBar(ui::NavigationController* navigation, gfx::Color barColor)
{
    if (!navigation)
        return;
    ui::NavigationBar& bar = navigation->navigationBar();
    bar.setTranslucent(false);
    bar.setBarTintColor(barColor);
    bar.setTintColor(gfx::Color::white());
    bar.setTitleTextColor(gfx::Color::white());
}
