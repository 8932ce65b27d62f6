/*
 * Builds the views the detail table adds: a section's header strip and the picture-and-button
 * pairs of the links row. The two link builders share linkButton and linkPicture, add both views
 * to the given content view and return the button so the caller can attach its action. A corner
 * radius of 24 rounds the 48-point pictures the layout gives them.
 */
#include "Projects/ProjectDetailSections.h"

#include "Core/CustomButton.h"
#include "Core/CustomLabel.h"
#include "Core/HouseLook.h"
#include "Core/ScreenSize.h"
#include "UI/ImageView.h"
#include "UI/View.h"

namespace {

constexpr gfx::Color kStripColor = HouseColors::listBackground;

std::shared_ptr<CustomButton> linkButton(const gfx::Rect& frame, const std::string& title)
{
    auto button = CustomButton::create(ui::ButtonType::Custom, frame);
    button->setTitleColor(HouseColors::secondaryText);
    button->setTextFont(12);
    button->setTitleNormal(title);
    return button;
}

std::shared_ptr<ui::ImageView> linkPicture(const gfx::Rect& frame)
{
    auto picture = ui::ImageView::create(frame);
    picture->setCornerRadius(24);
    picture->setClipsToBounds(true);
    return picture;
}

} // namespace

std::shared_ptr<ui::View> createHeadView(const std::string& title)
{
    const double width = screenWidth();
    // The strip is 40 high, the headers' height in the layout. A white 26 × 30 box at its left
    // holds the 2 × 16 mark, and the white title label starts at x 25.
    auto strip = ui::View::create({0, 0, width, 40});
    strip->setBackgroundColor(kStripColor);
    auto markBox = ui::View::create({0, 10, 26, 30});
    markBox->setBackgroundColor(gfx::Color::white());
    markBox->addSubview(ui::ImageView::createNamed("矩形-10", {16, 7, 2, 16}));
    strip->addSubview(markBox);

    auto label = CustomLabel::create({25, 10, width, 30});
    // Tags 10 and 11 let the title and the line be found again in the strip.
    label->setTag(10);
    label->setTextAlignment(gfx::TextAlignment::Left);
    label->setBackgroundColor(gfx::Color::white());
    label->setTextFont(16);
    label->setTextColorWithR(50, 51, 51, 1);
    label->setText(title);
    strip->addSubview(label);

    // The line lies at y 40, the strip's lower edge, inset 16 from each side.
    auto line = CustomLabel::create({16, 40, width - 32, 0.7});
    line->setTag(11);
    line->setBackgroundColor(HouseColors::line);
    strip->addSubview(line);
    return strip;
}

std::shared_ptr<CustomButton> createAppView(ui::View& content, const gfx::Rect& buttonFrame,
                                            const gfx::Rect& pictureFrame)
{
    auto button = linkButton(buttonFrame, "APP下载");
    // The names "appLink" and "webLink" tell the two link buttons apart.
    button->setName("appLink");
    content.addSubview(button);
    auto picture = linkPicture(pictureFrame);
    picture->setImage(gfx::imageNamed("th-3"));
    content.addSubview(picture);
    return button;
}

std::shared_ptr<CustomButton> createURLView(ui::View& content, const gfx::Rect& buttonFrame,
                                            const gfx::Rect& pictureFrame, const std::string& url,
                                            const std::string& imageList)
{
    auto picture = linkPicture(pictureFrame);
    picture->setBorderWidth(1);
    picture->setBorderColor(HouseColors::line);
    // The project's picture is loaded only when it has an address. Otherwise the bordered picture
    // stays empty.
    if (!imageList.empty())
        picture->setImageWithURL(imageList);
    content.addSubview(picture);
    // The web button's title is the address itself, which is why the layout caps its width.
    auto button = linkButton(buttonFrame, url);
    button->setName("webLink");
    content.addSubview(button);
    return button;
}
