/*
 * A sample screen built in code at fixed frames: a greeting label, a bordered text field, a
 * counting button with its label, and a button that pushes a second screen. Both buttons call
 * count and next through weak references to the screen. count keeps the running total in m_taps
 * and shows it in m_countLabel, so viewDidLoad must have run first. createInNavigation wraps the
 * screen in a navigation controller whose opaque bar uses kBarColor with white title text.
 */
#include "support/SampleScreen.h"

#include "Foundation/Memory.h"
#include "UI/Button.h"
#include "UI/Label.h"
#include "UI/NavigationBar.h"
#include "UI/NavigationController.h"
#include "UI/TextField.h"
#include "UI/View.h"

std::shared_ptr<SampleScreen> SampleScreen::create()
{
    return std::shared_ptr<SampleScreen>(new SampleScreen());
}

std::shared_ptr<ui::NavigationController> SampleScreen::createInNavigation()
{
    auto navigation = ui::NavigationController::create(create());
    navigation->navigationBar().setBarTintColor(SampleScreen::kBarColor);
    navigation->navigationBar().setTranslucent(false);
    navigation->navigationBar().setTitleTextColor(gfx::Color::white());
    return navigation;
}

void SampleScreen::viewDidLoad()
{
    setTitle("样例");
    setEdgesForExtendedLayout(ui::RectEdgeNone);

    auto greeting = ui::Label::create({20, 20, 200, 30});
    greeting->setName("greeting");
    greeting->setText("你好，世界");
    view()->addSubview(greeting);

    auto field = ui::TextField::create({20, 70, 335, 40});
    field->setName("nameField");
    field->setPlaceholder("请输入姓名");
    field->setBorderWidth(1);
    field->setBorderColor(gfx::Color::lightGray());
    view()->addSubview(field);

    auto countButton = ui::Button::create(ui::ButtonType::Custom, {20, 130, 100, 44});
    countButton->setName("countButton");
    countButton->setTitle("点我");
    countButton->setTitleColor(gfx::Color::white());
    countButton->setBackgroundColor(SampleScreen::kBarColor);
    countButton->addTarget(fnd::weakRef(this), &SampleScreen::count);
    view()->addSubview(countButton);

    // This label is kept as a member, unlike the other views, because count rewrites its text.
    // Placing the 30-high label at y 137 centres it on the 44-high button at y 130, since both
    // centres fall at 152.
    m_countLabel = ui::Label::create({140, 137, 60, 30});
    m_countLabel->setName("countLabel");
    m_countLabel->setText("0");
    view()->addSubview(m_countLabel);

    auto nextButton = ui::Button::create(ui::ButtonType::System, {255, 130, 100, 44});
    nextButton->setTitle("下一页");
    nextButton->setTitleColor(gfx::Color::rgb(0, 122, 255));
    nextButton->addTarget(fnd::weakRef(this), &SampleScreen::next);
    view()->addSubview(nextButton);
}

void SampleScreen::count(ui::Button&)
{
    // Pre-increment, so the first tap shows "1".
    m_countLabel->setText(std::to_string(++m_taps));
}

void SampleScreen::next(ui::Button&)
{
    auto second = ui::ViewController::create();
    second->setTitle("第二页");
    auto label = ui::Label::create({20, 100, 200, 30});
    label->setText("欢迎");
    second->view()->addSubview(label);
    // Without a navigation controller, the second screen is built and then dropped, so the tap has
    // no visible effect.
    if (ui::NavigationController* navigation = navigationController())
        navigation->push(second, true);
}
