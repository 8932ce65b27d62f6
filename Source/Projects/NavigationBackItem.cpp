#include "Projects/NavigationBackItem.h"

#include "Graphics/Image.h"
#include "UI/BarButtonItem.h"
#include "UI/Button.h"
#include "UI/NavigationBar.h"
#include "UI/NavigationController.h"

namespace {

constexpr double kItemSize = 30;

} // namespace

std::shared_ptr<ui::BarButtonItem> pictureBarItem(const std::string& picture, const std::string& name,
                                                  std::function<void()> action)
{
    auto button = ui::Button::create(ui::ButtonType::Custom, {0, 0, kItemSize, kItemSize});
    button->setImage(gfx::imageNamed(picture));
    button->setName(name);
    button->addAction([action = std::move(action)](ui::Button&) {
        if (action)
            action();
    });
    return ui::BarButtonItem::createWithCustomView(std::move(button));
}

std::shared_ptr<ui::BarButtonItem> navigationBackItem(std::function<void()> action)
{
    return pictureBarItem("navi返回", "naviBack", std::move(action));
}

void paintNavigationBar(ui::ViewController& screen, gfx::Color barColor)
{
    ui::NavigationController* navigation = screen.navigationController();
    if (!navigation)
        return;
    ui::NavigationBar& bar = navigation->navigationBar();
    bar.setTintColor(gfx::Color::white());
    bar.setBarTintColor(barColor);
    bar.setTranslucent(false);
    bar.setTitleTextColor(gfx::Color::white());
}
