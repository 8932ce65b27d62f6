#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "Graphics/Geometry.h"

// A decoded picture: premultiplied 32-bit ARGB pixels (cairo's layout) at a
// scale (2 for "@2x" pictures). size() is in points. Images are immutable and
// shared.
namespace gfx {

class Image {
public:
    static std::shared_ptr<const Image> fromPixels(int pixelWidth, int pixelHeight, double scale,
                                                   std::vector<uint32_t> argb);
    // PNG, JPEG or SVG by content; nullptr for anything else or a broken file.
    static std::shared_ptr<const Image> decode(const std::string& bytes, double scale = 1);
    static std::shared_ptr<const Image> load(const std::string& path);
    // A plain image of one colour (fixtures, placeholders).
    static std::shared_ptr<const Image> solid(Size size, uint32_t argb, double scale = 1);

    int pixelWidth() const { return m_width; }
    int pixelHeight() const { return m_height; }
    double scale() const { return m_scale; }
    Size size() const { return {m_width / m_scale, m_height / m_scale}; }
    const std::vector<uint32_t>& pixels() const { return m_pixels; }

    std::string encodePNG() const;
    // quality from 0 to 1.
    std::string encodeJPEG(double quality) const;
    // Redrawn into a new bitmap of `size` points at scale 1.
    std::shared_ptr<const Image> scaledTo(Size size) const;

    Image(int width, int height, double scale, std::vector<uint32_t> argb);

private:
    int m_width;
    int m_height;
    double m_scale;
    std::vector<uint32_t> m_pixels;
};

using ImagePtr = std::shared_ptr<const Image>;

// The pictures the screens name, looked up by their exact name ("地球",
// "首页 收藏@2x副本") in every Source/<subsystem>/Images/ folder, as NAME.png,
// NAME@2x.png or NAME.svg. A missing name gives a visible placeholder picture
// and logs once per name.
ImagePtr imageNamed(const std::string& name);
// Whether a picture of that name exists (no placeholder, no log).
bool hasImageNamed(const std::string& name);

} // namespace gfx
