#include "Meetings/LeftAlignedButton.h"

#include "UI/ImageView.h"
#include "UI/Label.h"

std::shared_ptr<LeftAlignedButton> LeftAlignedButton::create(const gfx::Rect& frame)
{
    return std::shared_ptr<LeftAlignedButton>(new LeftAlignedButton(frame));
}

LeftAlignedButton::LeftAlignedButton(const gfx::Rect& frame)
    : CustomButton(ui::ButtonType::Custom, frame)
{
}

void LeftAlignedButton::layoutSubviews()
{
    CustomButton::layoutSubviews();
    // The kit centres picture and title as a pair; move the pair to the left.
    gfx::Rect picture = imageView().frame();
    gfx::Rect title = titleLabel().frame();
    double shift = std::min(picture.width() > 0 ? picture.x() : title.x(), title.x()) - bounds().x();
    imageView().setFrame(picture.offsetBy(-shift, 0));
    titleLabel().setFrame(title.offsetBy(-shift, 0));
}
