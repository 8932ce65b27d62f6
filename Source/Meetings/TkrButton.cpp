#include "Meetings/TkrButton.h"

#include <algorithm>
#include "UI/ImageView.h"
#include "UI/Label.h"

std::shared_ptr<TkrButton> TkrButton::create(const gfx::Rect& frame)
{
    return std::shared_ptr<TkrButton>(new TkrButton(frame));
}

TkrButton::TkrButton(const gfx::Rect& frame)
    : ui::Button(ui::ButtonType::Custom, frame)
{
}

void TkrButton::layoutSubviews()
{
    ui::Button::layoutSubviews();
    // The kit centres the title; a place is read from its start.
    gfx::Rect title = titleLabel().frame();
    titleLabel().setFrame(title.offsetBy(bounds().x() - title.x(), 0));
}
