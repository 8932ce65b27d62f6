#pragma once
#include <memory>
#include "UI/TextField.h"

// The search field of the project search: a plain white text field, which
// the search screen sets in a rounded box.
class CustomTextfield : public ui::TextField {
public:
    static std::shared_ptr<CustomTextfield> create(const gfx::Rect& frame = {})
    {
        return std::shared_ptr<CustomTextfield>(new CustomTextfield(frame));
    }

protected:
    explicit CustomTextfield(const gfx::Rect& frame) : ui::TextField(frame)
    {
        setBackgroundColor(gfx::Color::white());
    }
};
