#include "Graphics/Image.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <librsvg/rsvg.h>
#include "Graphics/CairoImage.h"
#include "Graphics/FileBytes.h"
#include "Graphics/PixelLimits.h"

// Only PNG and JPEG: no other format is expected, and each decoder left out
// is attack surface left out. The limits make stb refuse absurd headers.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS 16384
#include <stb/stb_image.h>

namespace gfx {

namespace {

static_assert(STBI_MAX_DIMENSIONS == kMaxPixelSide);

using StbPixels = std::unique_ptr<stbi_uc, HandleDeleter<stbi_image_free>>;

bool startsWith(const std::string& bytes, std::string_view prefix)
{
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

bool looksLikePNG(const std::string& bytes)
{
    return startsWith(bytes, "\x89PNG\r\n\x1a\n");
}

bool looksLikeJPEG(const std::string& bytes)
{
    return startsWith(bytes, "\xff\xd8\xff");
}

// SVG is text: an XML prolog, a comment or the <svg> element itself comes
// first, possibly after a byte-order mark and white space.
bool looksLikeSVG(const std::string& bytes)
{
    size_t start = startsWith(bytes, "\xef\xbb\xbf") ? 3 : 0;
    size_t first = bytes.find_first_not_of(" \t\r\n", start);
    return first != std::string::npos && bytes[first] == '<'
        && bytes.find("<svg", first) != std::string::npos;
}

uint32_t premultipliedARGB(const stbi_uc* rgba)
{
    uint32_t alpha = rgba[3];
    auto channel = [alpha](uint32_t value) {
        uint32_t product = value * alpha + 128;
        return ((product >> 8) + product) >> 8; // value * alpha / 255, rounded
    };
    return alpha << 24 | channel(rgba[0]) << 16 | channel(rgba[1]) << 8 | channel(rgba[2]);
}

// Turns the decoder's RGBA bytes into premultiplied native-endian ARGB in
// place: four bytes a pixel either way, which cairo can then read directly.
void premultiplyInPlace(stbi_uc* rgba, size_t pixelCount)
{
    for (size_t index = 0; index < pixelCount; ++index) {
        const uint32_t argb = premultipliedARGB(rgba + index * 4);
        std::memcpy(rgba + index * 4, &argb, sizeof argb);
    }
}

ImagePtr decodeBitmap(const std::string& bytes, double scale, const PixelBox& box)
{
    if (bytes.size() > static_cast<size_t>(INT32_MAX))
        return nullptr;
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    int length = static_cast<int>(bytes.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    // Read the header first so a tiny file claiming a huge size is refused
    // before anything is allocated for it.
    if (!stbi_info_from_memory(data, length, &width, &height, &channels)
        || !isAcceptablePixelSize(width, height))
        return nullptr;
    StbPixels rgba(stbi_load_from_memory(data, length, &width, &height, &channels, 4));
    if (!rgba || !isAcceptablePixelSize(width, height))
        return nullptr;
    const size_t pixelCount = static_cast<size_t>(width) * static_cast<size_t>(height);
    const std::optional<PixelSize> reduced = reducedPixelSize({width, height}, box);
    if (!reduced) {
        std::vector<uint32_t> pixels(pixelCount);
        for (size_t index = 0; index < pixels.size(); ++index)
            pixels[index] = premultipliedARGB(rgba.get() + index * 4);
        return Image::fromPixels(width, height, scale, std::move(pixels));
    }
    premultiplyInPlace(rgba.get(), pixelCount);
    // Declared after the pixels it reads, so it goes first.
    CairoSurfacePtr source(
        cairo_image_surface_create_for_data(rgba.get(), CAIRO_FORMAT_ARGB32, width, height, width * 4));
    if (cairo_surface_status(source.get()) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    return scaledImageFromSurface(source.get(), width, height, *reduced, scale * reduced->width / width);
}

// The picture's own size in points: width and height when given, else the viewBox.
std::optional<Size> svgSize(RsvgHandle* handle)
{
    double width = 0;
    double height = 0;
    if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height))
        return Size{width, height};
    gboolean hasWidth = FALSE;
    gboolean hasHeight = FALSE;
    gboolean hasViewBox = FALSE;
    RsvgLength ignoredWidth;
    RsvgLength ignoredHeight;
    RsvgRectangle viewBox;
    rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &ignoredWidth, &hasHeight, &ignoredHeight,
                                         &hasViewBox, &viewBox);
    if (hasViewBox)
        return Size{viewBox.width, viewBox.height};
    return std::nullopt;
}

ImagePtr decodeSVG(const std::string& bytes, double scale, const PixelBox& box)
{
    GError* rawError = nullptr;
    GObjectPtr<RsvgHandle> handle(
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(bytes.data()), bytes.size(), &rawError));
    GErrorPtr error(rawError);
    if (!handle)
        return nullptr;
    // One SVG user unit is one point, as one pixel of text is one point.
    rsvg_handle_set_dpi(handle.get(), 72);
    std::optional<Size> size = svgSize(handle.get());
    if (!size)
        return nullptr;
    auto pixels = pixelSizeFor(size->width, size->height, scale);
    if (!pixels)
        return nullptr;
    if (std::optional<PixelSize> reduced = reducedPixelSize(*pixels, box)) {
        scale = scale * reduced->width / pixels->width;
        pixels = reduced;
    }
    CairoSurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels->width, pixels->height));
    CairoPtr cr(cairo_create(surface.get()));
    cairo_scale(cr.get(), scale, scale);
    RsvgRectangle viewport{0, 0, size->width, size->height};
    GError* renderError = nullptr;
    gboolean rendered = rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &renderError);
    GErrorPtr renderErrorOwner(renderError);
    cr.reset();
    if (!rendered)
        return nullptr;
    return imageFromSurface(surface.get(), scale);
}

} // namespace

std::shared_ptr<const Image> Image::decode(const std::string& bytes, double scale)
{
    return decode(bytes, scale, PixelBox{});
}

std::shared_ptr<const Image> Image::decode(const std::string& bytes, double scale, const PixelBox& box)
{
    if (!std::isfinite(scale) || scale <= 0)
        return nullptr;
    if (looksLikePNG(bytes) || looksLikeJPEG(bytes))
        return decodeBitmap(bytes, scale, box);
    if (looksLikeSVG(bytes))
        return decodeSVG(bytes, scale, box);
    return nullptr;
}

std::shared_ptr<const Image> Image::load(const std::string& path)
{
    std::optional<std::string> bytes = readFileBytes(path);
    if (!bytes)
        return nullptr;
    // "name@2x.png" holds twice as many pixels as points, as on the phone.
    bool doubleScale = std::filesystem::path(path).stem().string().ends_with("@2x");
    return decode(*bytes, doubleScale ? 2 : 1);
}

} // namespace gfx
