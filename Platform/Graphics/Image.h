#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "Graphics/Geometry.h"
#include "Graphics/PixelLimits.h"

// A decoded picture: premultiplied 32-bit ARGB pixels (cairo's layout) at a
// scale (2 for "@2x" pictures). size() is in points. Images are immutable and
// shared.
namespace gfx {

class Image {
public:
    // nullptr unless argb holds exactly pixelWidth x pixelHeight pixels.
    static std::shared_ptr<const Image> fromPixels(int pixelWidth, int pixelHeight, double scale,
                                                   std::vector<uint32_t> argb);
    // PNG, JPEG or SVG by content; nullptr for anything else, a broken or
    // empty picture, or one too large to hold. A bitmap's pixels are taken to
    // be at `scale`; a drawing is rendered at its own size in points (one SVG
    // unit is one point) times `scale`.
    static std::shared_ptr<const Image> decode(const std::string& bytes, double scale = 1);
    // The same, reduced to what `box` shows (reducedPixelSize): a large
    // bitmap is scaled down straight from the decoder's pixels, never copied
    // whole, and a drawing is rendered smaller. The size in points stays; the
    // scale shrinks with the pixels. Safe on any thread.
    static std::shared_ptr<const Image> decode(const std::string& bytes, double scale, const PixelBox& box);
    // A file decoded at scale 2 when its name ends in "@2x" before the
    // extension, else 1; nullptr when it cannot be read or decoded.
    static std::shared_ptr<const Image> load(const std::string& path);
    // A plain image of one colour (fixtures, placeholders); argb is premultiplied.
    static std::shared_ptr<const Image> solid(Size size, uint32_t argb, double scale = 1);

    int pixelWidth() const { return m_width; }
    int pixelHeight() const { return m_height; }
    double scale() const { return m_scale; }
    Size size() const { return {m_width / m_scale, m_height / m_scale}; }
    const std::vector<uint32_t>& pixels() const { return m_pixels; }

    // Empty on failure. PNG keeps every pixel exactly.
    std::string encodePNG() const;
    // quality from 0 to 1; transparent parts come out black. Empty on failure.
    std::string encodeJPEG(double quality) const;
    // The picture as it comes back from a JPEG at `quality` (what an upload of
    // the compressed picture shows); the picture itself when it cannot be encoded.
    std::shared_ptr<const Image> recodedAsJPEG(double quality) const;
    // Redrawn into a new bitmap of `size` points at `scale` (whole pixels,
    // rounded up); nullptr for an empty, non-finite or oversized size.
    std::shared_ptr<const Image> scaledTo(Size size, double scale = 1) const;

    // Public for make_shared; prefer fromPixels(). Inconsistent arguments
    // give an empty image, which drawing and encoding skip.
    Image(int width, int height, double scale, std::vector<uint32_t> argb);

private:
    int m_width;
    int m_height;
    double m_scale;
    std::vector<uint32_t> m_pixels;
};

using ImagePtr = std::shared_ptr<const Image>;

// The pictures the screens name, looked up by their exact name ("地球",
// "首页 收藏@2x副本") in every Source/<subsystem>/Images/ folder, as
// NAME@2x.png (scale 2), NAME.png or NAME.svg, in that order of preference.
// $LANJING_RESOURCES, when set, replaces Source/ as the folder holding the
// subsystem folders. Results are cached. A missing or undecodable picture
// gives a visible placeholder (a magenta box with a cross) and logs once per
// name. Never nullptr.
ImagePtr imageNamed(const std::string& name);
// Whether a picture of that name exists (no placeholder, no log).
bool hasImageNamed(const std::string& name);
// Decodes the named pictures on a background queue, so that a screen about
// to show them finds them ready: imageNamed() then returns the same picture
// at once. A picture is decoded while no lock is held, so the main thread
// never waits on another thread's decoding. Any thread.
void preparePicturesNamed(std::vector<std::string> names);
// Whether the named picture is decoded and kept, so that imageNamed() returns
// it at once. Any thread.
bool isPictureReady(const std::string& name);

} // namespace gfx
