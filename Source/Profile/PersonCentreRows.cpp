/*
 * Makes a fresh screen on each call. The preference and feedback screens get a completion that
 * shows a message after their work; the settings screen gets only the centre's number.
 */
#include "Profile/PersonCentreRows.h"

#include "Core/helperTool.h"
#include "Profile/fankuiVc.h"
#include "Profile/setFavoriteVC.h"
#include "Profile/setUpVc.h"

std::shared_ptr<ui::ViewController> makePreferenceScreen()
{
    auto form = setFavoriteVC::create();
    form->setBlock([] { helperTool::showMessage("设置成功"); });
    return form;
}

std::shared_ptr<ui::ViewController> makeFeedbackScreen()
{
    auto feedback = fankuiVc::create();
    feedback->setBlock([] { helperTool::showMessage("反馈成功"); });
    return feedback;
}

std::shared_ptr<ui::ViewController> makeSettingsScreen(long number)
{
    auto settings = setUpVc::create();
    settings->setNumber(number);
    return settings;
}
