#pragma once
#include "Graphics/Geometry.h"
#include "Graphics/Image.h"
#include "Graphics/PixelLimits.h"

// A picture redrawn to the whole device pixels it covers, made once and kept
// until the picture, the size it is drawn at or the scale changes. A view that
// shows a scaled picture keeps one, so the picture is filtered once rather
// than on every frame, and then drawn pixel for pixel.
namespace gfx {

class ScaledImageCache {
public:
    // `image` to be drawn `size` points large at `scale`, as a bitmap of
    // exactly the device pixels that covers (size rounded to whole pixels):
    // the image itself when it has that many pixels, else its scaled copy.
    // Draw the result into its pixel size divided by `scale`. nullptr when no
    // such bitmap can be made (an empty, non-finite or oversized size); then
    // draw the image scaled.
    ImagePtr imageFor(const ImagePtr& image, Size size, double scale);

private:
    ImagePtr m_source;
    PixelSize m_pixels;
    double m_scale = 0;
    ImagePtr m_scaled;
};

} // namespace gfx
