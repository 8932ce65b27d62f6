#pragma once
#include <memory>
#include <string>
#include "Graphics/Color.h"
#include "Graphics/Geometry.h"
#include "Graphics/Image.h"
#include "Graphics/TextLayout.h"

// A drawing surface in points, backed by cairo at a pixel scale (2 for the
// phone). Views draw into it through these calls only; the state calls nest.
namespace gfx {

enum class ContentMode { ScaleToFill, ScaleAspectFit, ScaleAspectFill, Center, TopLeft };

class Canvas {
public:
    Canvas(Size sizeInPoints, double scale = 2);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    Size size() const { return m_size; }
    double scale() const { return m_scale; }

    void save();
    void restore();
    void translate(double dx, double dy);
    // Multiplies the alpha of everything drawn until the matching restore().
    void beginTransparencyLayer(double alpha);
    void endTransparencyLayer();
    void clipToRect(const Rect& rect, double cornerRadius = 0);

    void fillRect(const Rect& rect, Color color, double cornerRadius = 0);
    void strokeRect(const Rect& rect, Color color, double lineWidth, double cornerRadius = 0);
    void fillEllipse(const Rect& rect, Color color);
    void drawLine(Point from, Point to, Color color, double lineWidth);
    void drawImage(const Image& image, const Rect& rect, ContentMode mode = ContentMode::ScaleToFill);
    // Draws text laid out exactly as gfx::measure() lays it out, in `rect`
    // (vertically at the top of rect; callers centre it themselves).
    void drawText(const std::string& text, const Rect& rect, const TextStyle& style, Color color);

    // RGBA of the pixel under a point (in points), for tests.
    Color pixelAt(Point point) const;
    std::string encodePNG() const;
    bool writePNG(const std::string& path) const;
    // The frame as an image (the window host copies it to its texture).
    ImagePtr snapshot() const;

private:
    struct Surface;
    std::unique_ptr<Surface> m_surface;
    Size m_size;
    double m_scale;
};

} // namespace gfx
