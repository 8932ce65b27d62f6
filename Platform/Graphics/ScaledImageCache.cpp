/*
 * Keeps one scaled copy of the last picture asked for, and remakes it only when the picture, the
 * rounded pixel size or the scale differs.
 */
#include "Graphics/ScaledImageCache.h"

#include <algorithm>
#include <cmath>

namespace gfx {

ImagePtr ScaledImageCache::imageFor(const ImagePtr& image, Size size, double scale)
{
    if (!image || !std::isfinite(scale) || scale <= 0 || !std::isfinite(size.width) || !std::isfinite(size.height))
        return nullptr;
    const double width = std::round(size.width * scale);
    const double height = std::round(size.height * scale);
    // Both sides are clamped before the cast, so a huge finite size cannot overflow long.
    if (!isAcceptablePixelSize(static_cast<long>(std::min(width, 1e9)), static_cast<long>(std::min(height, 1e9))))
        return nullptr;
    const PixelSize pixels {static_cast<int>(width), static_cast<int>(height)};
    if (pixels.width == image->pixelWidth() && pixels.height == image->pixelHeight())
        return image;
    if (image != m_source || pixels.width != m_pixels.width || pixels.height != m_pixels.height || scale != m_scale) {
        m_source = image;
        m_pixels = pixels;
        m_scale = scale;
        // The point size is rebuilt from the rounded pixels, so 10.3 points at scale 2 asks for
        // 10.5 points, which is exactly 21 pixels.
        m_scaled = image->scaledTo({width / scale, height / scale}, scale);
    }
    return m_scaled;
}

} // namespace gfx
