#include "Graphics/Image.h"

#include <cmath>
#include "Graphics/CairoImage.h"
#include "Graphics/PixelLimits.h"

namespace gfx {

namespace {

bool isUsableScale(double scale)
{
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
    std::vector<uint32_t> data(static_cast<size_t>(pixels->width) * static_cast<size_t>(pixels->height), argb);
    return fromPixels(pixels->width, pixels->height, scale, std::move(data));
}

std::shared_ptr<const Image> Image::scaledTo(Size size, double scale) const
{
    auto target = pixelSizeFor(size.width, size.height, scale);
    CairoSurfacePtr source = surfaceReadingImage(*this);
    if (!target || !source)
        return nullptr;
    CairoSurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, target->width, target->height));
    CairoPtr cr(cairo_create(surface.get()));
    cairo_scale(cr.get(), static_cast<double>(target->width) / m_width, static_cast<double>(target->height) / m_height);
    cairo_set_source_surface(cr.get(), source.get(), 0, 0);
    // Pad the edges so the border pixels do not fade into transparency.
    cairo_pattern_set_extend(cairo_get_source(cr.get()), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_GOOD);
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr.get());
    cr.reset();
    return imageFromSurface(surface.get(), scale);
}

} // namespace gfx
