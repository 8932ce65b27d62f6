#pragma once
#include <algorithm>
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

// The most device pixels a view shows of a picture: a box that the picture
// covers (fills, cropped at two sides) or lies within (fits). An empty box
// asks for the whole picture.
struct PixelBox {
    int width = 0;
    int height = 0;
    bool fills = false;

    bool isEmpty() const { return width <= 0 || height <= 0; }
    bool operator==(const PixelBox&) const = default;
};

// What a picture of `picture` pixels is reduced to for `box`: its own shape,
// no more pixels than the box needs, at least one each way; nothing when it
// needs no reduction (it is no larger, or the box is empty).
inline std::optional<PixelSize> reducedPixelSize(PixelSize picture, const PixelBox& box)
{
    if (box.isEmpty() || picture.width <= 0 || picture.height <= 0)
        return std::nullopt;
    const double across = static_cast<double>(box.width) / picture.width;
    const double down = static_cast<double>(box.height) / picture.height;
    const double factor = box.fills ? std::max(across, down) : std::min(across, down);
    if (factor >= 1)
        return std::nullopt;
    return PixelSize{std::max(1, static_cast<int>(std::ceil(picture.width * factor - 1e-6))),
                     std::max(1, static_cast<int>(std::ceil(picture.height * factor - 1e-6)))};
}

} // namespace gfx
