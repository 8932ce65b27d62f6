#pragma once
#include <memory>
#include <string>
#include "Graphics/Geometry.h"

class CustomButton;
namespace ui {
class View;
}

// The views that the detail table puts together.

// A section's header strip: grey, with the red mark "矩形-10" and the title on
// white, a thin line below. The title label has tag 10.
std::shared_ptr<ui::View> createHeadView(const std::string& title);

// A link's picture and button of the links row, added to `content`: the app
// link ("APP下载" over "th-3") and the web link (its address over the
// project's picture). The button is returned for the caller to wire.
std::shared_ptr<CustomButton> createAppView(ui::View& content, const gfx::Rect& buttonFrame,
                                            const gfx::Rect& pictureFrame);
std::shared_ptr<CustomButton> createURLView(ui::View& content, const gfx::Rect& buttonFrame,
                                            const gfx::Rect& pictureFrame, const std::string& url,
                                            const std::string& imageList);
