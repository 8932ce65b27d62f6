#pragma once
#include <memory>
#include <string>
#include "UI/View.h"

// A view that shows one message centred in it, in dark grey bold text.
class backgroudview : public ui::View {
public:
    static std::shared_ptr<backgroudview> create(const gfx::Rect& frame, const std::string& message);

    // Adds a one-line label of the message's measured size, centred in the view.
    void drawviewWihtMeesa(const std::string& message);
    // The bounding rectangle of `text` in the system font of `fontSize`,
    // wrapped within the screen's width less 20 points, at most 1000 high.
    gfx::Rect calculateheight(const std::string& text, double fontSize) const;

protected:
    explicit backgroudview(const gfx::Rect& frame) : ui::View(frame) {}
};
