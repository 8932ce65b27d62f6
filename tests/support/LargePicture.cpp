/*
 * Builds an opaque ARGB pixel buffer with a horizontal red ramp, a vertical green ramp and a
 * 16-step diagonal grain, then encodes it as JPEG at quality 0.8. The result is empty for a
 * non-positive size or when no image is made.
 */
#include "support/LargePicture.h"

#include <cstdint>
#include <vector>
#include "Graphics/Image.h"

std::string photographLikeJPEG(int width, int height)
{
    if (width <= 0 || height <= 0)
        return {};
    const auto across = static_cast<size_t>(width);
    const auto down = static_cast<size_t>(height);
    std::vector<uint32_t> pixels(across * down);
    for (size_t y = 0; y < down; ++y) {
        for (size_t x = 0; x < across; ++x) {
            const auto grain = static_cast<uint32_t>((x * 7 + y * 13) % 16);
            const auto red = static_cast<uint32_t>(x * 255 / across);
            const auto green = static_cast<uint32_t>(y * 255 / down);
            // At x=1, y=1 the grain is (7+13)%16 = 4, so blue is 132 and green has its low bits
            // flipped by 4.
            pixels[y * across + x] = 0xff000000u | red << 16 | (green ^ grain) << 8 | (128 + grain);
        }
    }
    gfx::ImagePtr image = gfx::Image::fromPixels(width, height, 1, std::move(pixels));
    return image ? image->encodeJPEG(0.8) : std::string();
}
