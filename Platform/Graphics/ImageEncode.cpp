/*
 * Turns an Image into PNG or JPEG bytes in a std::string, and returns an empty string on any
 * failure. PNG goes through a cairo surface that reads the image. JPEG goes through
 * stb_image_write after the pixels are packed into RGB triples. Both libraries stream their output
 * to the append callbacks below. recodedAsJPEG feeds encodeJPEG's output to decode to give an
 * image with JPEG's losses.
 */
#include "Graphics/Image.h"

#include <algorithm>
#include <cmath>
#include "Graphics/CairoImage.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace gfx {

namespace {

// Cairo's PNG writer calls this for each chunk of output, with the destination string as closure.
cairo_status_t appendToString(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

void appendToStringFromStb(void* context, void* data, int size)
{
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

} // namespace

std::string Image::encodePNG() const
{
    CairoSurfacePtr surface = surfaceReadingImage(*this);
    std::string png;
    // A null surface or any cairo status other than success gives an empty string, never a partial
    // PNG.
    if (!surface || cairo_surface_write_to_png_stream(surface.get(), appendToString, &png) != CAIRO_STATUS_SUCCESS)
        return {};
    return png;
}

std::string Image::encodeJPEG(double quality) const
{
    if (m_width <= 0 || m_height <= 0)
        return {};
    // JPEG has no alpha: the premultiplied channels are the picture over black.
    std::vector<unsigned char> rgb(m_pixels.size() * 3);
    for (size_t index = 0; index < m_pixels.size(); ++index) {
        uint32_t pixel = m_pixels[index];
        // Each pixel holds red in bits 16-23, green in 8-15 and blue in 0-7. For example
        // 0xFF336699 becomes 0x33, 0x66, 0x99, and the top byte is dropped.
        rgb[index * 3] = static_cast<unsigned char>(pixel >> 16);
        rgb[index * 3 + 1] = static_cast<unsigned char>(pixel >> 8);
        rgb[index * 3 + 2] = static_cast<unsigned char>(pixel);
    }
    // stb takes 1-100 and reads anything below 1 as "default", so a quality of
    // 0 must become 1, the lowest, not the default 90.
    double clamped = std::isfinite(quality) ? std::clamp(quality, 0.0, 1.0) : 1.0;
    // For example 0.5 gives 50, and 0.004 rounds to 0 and is raised to 1. NaN or an infinity is
    // first replaced by 1.0, which gives 100.
    int stbQuality = std::max(1, static_cast<int>(std::lround(clamped * 100)));
    std::string jpeg;
    if (!stbi_write_jpg_to_func(appendToStringFromStb, &jpeg, m_width, m_height, 3, rgb.data(), stbQuality))
        return {};
    return jpeg;
}

std::shared_ptr<const Image> Image::recodedAsJPEG(double quality) const
{
    std::shared_ptr<const Image> recoded = decode(encodeJPEG(quality), m_scale);
    // When decoding the JPEG yields nothing, as after encodeJPEG returns an empty string for an
    // empty image, a copy of this image is returned instead.
    return recoded ? recoded : std::make_shared<const Image>(*this);
}

} // namespace gfx
