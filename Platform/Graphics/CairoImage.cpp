/*
 * Moves pixels between gfx::Image and cairo ARGB32 image surfaces in three ways. It can wrap an
 * image's own pixels without copying. It can copy a surface's rows out into a new image. It can
 * rescale a surface by painting it into a new surface of the target size. The rescale ends in the
 * copy, so its result owns its pixels.
 */
#include "Graphics/CairoImage.h"

#include <cstring>

namespace gfx {

CairoSurfacePtr surfaceReadingImage(const Image& image)
{
    if (image.pixelWidth() <= 0 || image.pixelHeight() <= 0)
        return nullptr;
    // cairo wants writable memory, but a source surface is never written to.
    auto* data = reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(image.pixels().data()));
    // The stride is width × 4 bytes, so the image's rows are taken as tightly packed; for example,
    // a 10-pixel-wide image has 40-byte rows.
    CairoSurfacePtr surface(cairo_image_surface_create_for_data(
        data, CAIRO_FORMAT_ARGB32, image.pixelWidth(), image.pixelHeight(), image.pixelWidth() * 4));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    return surface;
}

ImagePtr imageFromSurface(cairo_surface_t* surface, double scale)
{
    if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    // Flushing makes cairo finish any pending drawing into the memory read below.
    cairo_surface_flush(surface);
    int width = cairo_image_surface_get_width(surface);
    int height = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    if (width <= 0 || height <= 0 || !data || cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32)
        return nullptr;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    // Rows are copied one at a time because cairo's stride may be wider than width × 4 (row
    // padding), while the image's rows are packed with none.
    for (int row = 0; row < height; ++row)
        std::memcpy(&pixels[static_cast<size_t>(row) * static_cast<size_t>(width)],
                    data + static_cast<size_t>(row) * static_cast<size_t>(stride), static_cast<size_t>(width) * 4);
    return Image::fromPixels(width, height, scale, std::move(pixels));
}

ImagePtr scaledImageFromSurface(cairo_surface_t* source, int sourceWidth, int sourceHeight, PixelSize target,
                                double scale)
{
    if (!source || sourceWidth <= 0 || sourceHeight <= 0)
        return nullptr;
    CairoSurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, target.width, target.height));
    CairoPtr cr(cairo_create(surface.get()));
    cairo_scale(cr.get(), static_cast<double>(target.width) / sourceWidth,
                static_cast<double>(target.height) / sourceHeight);
    cairo_set_source_surface(cr.get(), source, 0, 0);
    // Pad the edges so the border pixels do not fade into transparency.
    cairo_pattern_set_extend(cairo_get_source(cr.get()), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_GOOD);
    // SOURCE replaces the new surface's pixels instead of blending over them, so translucent
    // source pixels keep their own alpha.
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr.get());
    // The context is released before the copy; imageFromSurface flushes the surface itself.
    cr.reset();
    return imageFromSurface(surface.get(), scale);
}

} // namespace gfx
