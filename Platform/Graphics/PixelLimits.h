#pragma once
#include <cmath>
#include <optional>

// The largest bitmap the platform makes. A picture's header is untrusted: a
// few bytes can claim a size that would exhaust memory, and cairo refuses
// sides over 32767 anyway.
namespace gfx {

inline constexpr int kMaxPixelSide = 16384;
inline constexpr long kMaxPixelCount = 40'000'000;

struct PixelSize {
    int width = 0;
    int height = 0;
};

inline bool isAcceptablePixelSize(long width, long height)
{
    return width > 0 && height > 0 && width <= kMaxPixelSide && height <= kMaxPixelSide
        && width * height <= kMaxPixelCount;
}

// The bitmap that covers `width` x `height` points at `scale`, rounded up to
// whole pixels; nothing for an empty, non-finite or oversized request.
inline std::optional<PixelSize> pixelSizeFor(double width, double height, double scale)
{
    if (!std::isfinite(width) || !std::isfinite(height) || !std::isfinite(scale) || scale <= 0)
        return std::nullopt;
    // A tiny tolerance keeps 20.000000001 from becoming 21 pixels.
    double pixelWidth = std::ceil(width * scale - 1e-6);
    double pixelHeight = std::ceil(height * scale - 1e-6);
    if (pixelWidth < 1 || pixelHeight < 1 || pixelWidth > kMaxPixelSide || pixelHeight > kMaxPixelSide)
        return std::nullopt;
    PixelSize size{static_cast<int>(pixelWidth), static_cast<int>(pixelHeight)};
    if (!isAcceptablePixelSize(size.width, size.height))
        return std::nullopt;
    return size;
}

} // namespace gfx
