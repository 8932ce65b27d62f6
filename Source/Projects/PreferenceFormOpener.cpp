#include "Projects/PreferenceFormOpener.h"

#include "UI/NavigationController.h"
#include "UI/View.h"

void openPreferenceForm(ui::NavigationController& navigation, long num, std::function<void()> block)
{
    auto form = PreferenceFormPage::create();
    form->setNum(num);
    form->setBlock(std::move(block));
    navigation.push(std::move(form), false);
}

std::shared_ptr<PreferenceFormPage> PreferenceFormPage::create()
{
    return std::shared_ptr<PreferenceFormPage>(new PreferenceFormPage());
}

PreferenceFormPage::PreferenceFormPage()
{
    setTitle("投资偏好");
    setHidesBottomBarWhenPushed(true);
}
