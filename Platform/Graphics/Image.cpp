/*
 * Builds and rescales images. The constructor and fromPixels check the same things: an acceptable
 * pixel size, a usable scale, and a buffer of exactly width times height pixels. On failure
 * fromPixels returns nullptr, while the constructor turns the image into an empty one. solid and
 * scaledTo convert sizes in points to pixels with pixelSizeFor and go through those same paths.
 */
#include "Graphics/Image.h"

#include <cmath>
#include "Graphics/CairoImage.h"
#include "Graphics/PixelLimits.h"

namespace gfx {

namespace {

bool isUsableScale(double scale)
{
    // Rejects NaN, infinities, zero and negative scales; size() divides by the scale.
    return std::isfinite(scale) && scale > 0;
}

} // namespace

Image::Image(int width, int height, double scale, std::vector<uint32_t> argb)
    : m_width(width), m_height(height), m_scale(scale), m_pixels(std::move(argb))
{
    // An inconsistent description becomes an empty image, which every
    // consumer skips, rather than a buffer read out of bounds.
    bool consistent = isAcceptablePixelSize(width, height) && isUsableScale(scale)
        && m_pixels.size() == static_cast<size_t>(width) * static_cast<size_t>(height);
    if (!consistent) {
        m_width = 0;
        m_height = 0;
        m_scale = 1;
        m_pixels.clear();
    }
}

std::shared_ptr<const Image> Image::fromPixels(int pixelWidth, int pixelHeight, double scale,
                                               std::vector<uint32_t> argb)
{
    // Checking here, before make_shared, gives callers nullptr instead of the constructor's
    // silently emptied image.
    if (!isAcceptablePixelSize(pixelWidth, pixelHeight) || !isUsableScale(scale)
        || argb.size() != static_cast<size_t>(pixelWidth) * static_cast<size_t>(pixelHeight))
        return nullptr;
    return std::make_shared<const Image>(pixelWidth, pixelHeight, scale, std::move(argb));
}

std::shared_ptr<const Image> Image::solid(Size size, uint32_t argb, double scale)
{
    auto pixels = pixelSizeFor(size.width, size.height, scale);
    if (!pixels)
        return nullptr;
    // The buffer holds exactly the pixel area, so the length check in fromPixels passes.
    std::vector<uint32_t> data(static_cast<size_t>(pixels->width) * static_cast<size_t>(pixels->height), argb);
    return fromPixels(pixels->width, pixels->height, scale, std::move(data));
}

std::shared_ptr<const Image> Image::scaledTo(Size size, double scale) const
{
    auto target = pixelSizeFor(size.width, size.height, scale);
    CairoSurfacePtr source = surfaceReadingImage(*this);
    // The source surface is made before the checks. An unusable target size or a failed source
    // gives nullptr.
    if (!target || !source)
        return nullptr;
    return scaledImageFromSurface(source.get(), m_width, m_height, *target, scale);
}

} // namespace gfx
