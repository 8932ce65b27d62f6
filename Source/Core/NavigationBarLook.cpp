/*
 * Colours navigation bars in three ways: a shared appearance set at launch, a direct paint of one
 * controller's bar, and ScreenBarLook, which records a bar's colours before it overrides them and
 * restores them later. wear must come before putBack for anything to be restored.
 */
#include "Core/NavigationBarLook.h"

#include "Core/HouseLook.h"
#include "Graphics/Image.h"
#include "UI/BarButtonItem.h"
#include "UI/Button.h"
#include "UI/NavigationBar.h"
#include "UI/NavigationController.h"

void applyNavigationBarLook()
{
    ui::NavigationBarAppearance& look = ui::NavigationBar::appearance();
    look.barTintColor = HouseColors::themeRed;
    look.tintColor = gfx::Color::white();
    look.titleTextColor = gfx::Color::white();
    look.backIndicatorImage = gfx::imageNamed("navi返回");
}

std::shared_ptr<ui::BarButtonItem> pictureBarItem(const std::string& picture, const std::string& name,
                                                  std::function<void()> action, gfx::Size size)
{
    auto button = ui::Button::create(ui::ButtonType::Custom, {0, 0, size.width, size.height});
    button->setImage(gfx::imageNamed(picture));
    button->setName(name);
    // The action is moved into the tap handler. An empty action makes a tap do nothing.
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
    // The bar is made opaque so that barColor shows without blending.
    bar.setTranslucent(false);
    bar.setBarTintColor(barColor);
    bar.setTintColor(gfx::Color::white());
    bar.setTitleTextColor(gfx::Color::white());
}

void ScreenBarLook::wear(ui::NavigationController* navigation)
{
    if (!navigation)
        return;
    ui::NavigationBar& bar = navigation->navigationBar();
    // Worn twice without leaving: keep the look from before the first time.
    if (!m_kept)
        m_kept = Kept{bar.barTintColor(), bar.tintColor(), bar.titleTextColor()};
    bar.setBarTintColor(m_barColor);
    bar.setTintColor(gfx::Color::white());
    bar.setTitleTextColor(gfx::Color::white());
}

void ScreenBarLook::putBack(ui::NavigationController* navigation)
{
    // Calling putBack without a matching wear leaves the bar as it is.
    if (!navigation || !m_kept)
        return;
    ui::NavigationBar& bar = navigation->navigationBar();
    bar.setBarTintColor(m_kept->barTintColor);
    bar.setTintColor(m_kept->tintColor);
    bar.setTitleTextColor(m_kept->titleTextColor);
    // Clearing the record lets the next wear capture the bar's look afresh.
    m_kept.reset();
}
