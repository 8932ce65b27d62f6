#pragma once
#include <memory>
#include "UI/ImageView.h"

// A banner picture that takes taps and knows which banner it shows
// (`number`, its place in the banner list).
class webImageview : public ui::ImageView {
public:
    static std::shared_ptr<webImageview> create(const gfx::Rect& frame = {})
    {
        return std::shared_ptr<webImageview>(new webImageview(frame));
    }

    long number = 0;

protected:
    explicit webImageview(const gfx::Rect& frame) : ui::ImageView(frame) { setUserInteractionEnabled(true); }
};
