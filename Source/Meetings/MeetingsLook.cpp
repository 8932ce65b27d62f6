#include "Meetings/MeetingsLook.h"

#include "Core/CustomButton.h"
#include "Core/NavigationBarLook.h"
#include "Graphics/Image.h"
#include "UI/BarButtonItem.h"
#include "UI/Button.h"
#include "UI/ImageView.h"
#include "UI/Label.h"
#include "UI/NavigationController.h"

namespace meetingsLook {

std::shared_ptr<ui::BarButtonItem> kefuItem(std::function<void()> action)
{
    return pictureBarItem("kefu", "kefu", std::move(action));
}

void clearBackTitle(ui::ViewController& screen)
{
    screen.navigationItem().setBackBarButtonItem(ui::BarButtonItem::create(""));
}

std::shared_ptr<CustomButton> switchButton(const gfx::Rect& frame, const char* title, bool chosen)
{
    auto button = CustomButton::create(ui::ButtonType::Custom, frame);
    button->setTitleNormal(title);
    button->setTextFont(16);
    showChosen(*button, chosen);
    return button;
}

void showChosen(CustomButton& button, bool chosen)
{
    button.setTitleColor(chosen ? gfx::kThemeRed : kTextGrey);
}

std::shared_ptr<ui::View> emptyListView(double width, double height)
{
    auto holder = ui::View::create({0, 0, width, height});
    auto box = ui::View::create({0, 0, 150, 150});
    box->setBackgroundColor(kListGrey);
    box->setCenter({width / 2, height / 2});
    box->addSubview(ui::ImageView::createNamed("会议日程－无", {35, 0, 80, 80}));
    auto label = ui::Label::create({0, 90, 150, 16});
    label->setText("暂无会议");
    label->setFont(gfx::Font::system(14));
    label->setTextColor(kTextGrey);
    label->setTextAlignment(gfx::TextAlignment::Center);
    box->addSubview(label);
    holder->addSubview(box);
    return holder;
}

} // namespace meetingsLook
