#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include "UI/Label.h"

// A multi-line label (word wrapping, no line limit) with one-call colour,
// border and corner setters, the screen-width font rule, and an index that a
// screen keeps on it. Its class operations measure texts for the screens.
class CustomLabel : public ui::Label {
public:
    static std::shared_ptr<CustomLabel> create(const gfx::Rect& frame = {});

    // The system font of `size`, only on screens 320, 375 or 414 points wide.
    void setTextFont(double size);
    // Components 0-255; p is the alpha, 1 opaque and 0 transparent.
    void setTextColorWithR(int32_t r, int32_t g, int32_t b, int32_t p);
    void setBackGroundColorWithR(int32_t r, int32_t g, int32_t b, int32_t p);
    void setBorderColorWithR(int32_t r, int32_t g, int32_t b, int32_t p);
    // The corner radius with clipping to the rounded bounds switched on.
    void setCornerRadius(double radius);

    // The height of `text` in the 16-point system font, wrapped within the
    // screen's width less 20 points, at most 1000 points high.
    static double calculateheight(const std::string& text);
    // The width of `text` in the 14-point system font within the same box, so a
    // text longer than a line reports the wrapped width.
    static double calculatewidth(const std::string& text);

    long index = 0;

protected:
    explicit CustomLabel(const gfx::Rect& frame);
};
