#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include "UI/Button.h"
#include "UI/IndexPath.h"

// A button with one-call colour, border, corner and title setters, the
// screen-width font rule, and eight fields in which a screen keeps the data of
// the row or item the button belongs to. The button never reads those fields.
class CustomButton : public ui::Button {
public:
    static std::shared_ptr<CustomButton> create(ui::ButtonType type = ui::ButtonType::Custom,
                                                const gfx::Rect& frame = {});

    // The title's system font of `size`, only on screens 320, 375 or 414 points wide.
    void setTextFont(double size);
    // Components 0-255; p is the alpha, 1 opaque and 0 transparent.
    void setTextColorWithR(int32_t r, int32_t g, int32_t b, int32_t p);
    void setBackGroundColorWithR(int32_t r, int32_t g, int32_t b, int32_t p);
    void setBorderColorWithR(int32_t r, int32_t g, int32_t b, int32_t p);
    // The corner radius with clipping to the rounded bounds switched on.
    void setCornerRadius(double radius);
    void setTitleNormal(const std::string& title);
    void setTitleHeigh(const std::string& title);

    // Row data, as the screens use it.
    bool type = false;        // a state of the row, e.g. whether its project is collected
    std::string projectId;
    std::string colletcId;
    long number = 0;          // a row or mode number
    std::string which;        // a meeting cell's time-slot code: "1", "2" or "3"
    std::string custom;
    long index = 0;
    ui::IndexPath indexPath;

protected:
    CustomButton(ui::ButtonType type, const gfx::Rect& frame);
};
