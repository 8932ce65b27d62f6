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

// Where a picture of natural size `image` goes in `rect` for each content mode.
Rect placeImage(Size image, const Rect& rect, ContentMode mode);

class Canvas {
public:
    // A transparent canvas. An empty, non-finite or huge size gives a canvas
    // without pixels, on which drawing does nothing.
    Canvas(Size sizeInPoints, double scale = 2);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    Size size() const { return m_size; }
    double scale() const { return m_scale; }

    void save();
    void restore();
    void translate(double dx, double dy);
    // Everything drawn until the matching endTransparencyLayer() is composed
    // first and then drawn with `alpha` (0 to 1), so overlaps do not show through.
    // save()/restore() and begin/endTransparencyLayer() nest like brackets; an
    // unbalanced closing call asserts in debug builds and is ignored otherwise.
    void beginTransparencyLayer(double alpha);
    void endTransparencyLayer();
    // Intersects the clip with the rectangle (rounded by cornerRadius, at most
    // half the shorter side); an empty rectangle hides everything after it.
    void clipToRect(const Rect& rect, double cornerRadius = 0);
    // The smallest rectangle, in the current coordinates, holding everything
    // drawing can still reach (empty when the clip hides all).
    Rect clipExtents() const;

    void fillRect(const Rect& rect, Color color, double cornerRadius = 0);
    // Makes the rectangle (within the clip) transparent, as a new canvas starts.
    void clearRect(const Rect& rect);
    // The line is centred on the rectangle's outline (inset the rectangle by
    // half the width to keep a border inside it).
    void strokeRect(const Rect& rect, Color color, double lineWidth, double cornerRadius = 0);
    void fillEllipse(const Rect& rect, Color color);
    void drawLine(Point from, Point to, Color color, double lineWidth);
    // Places the image in `rect` by `mode`. The image is not clipped to rect
    // (aspect fill and centre may spill over): clip first where a view clips.
    // A picture that lands unscaled (its pixels as many as the device pixels
    // it covers) is copied pixel for pixel onto whole device pixels; a scaled
    // one is filtered (ScaledImageCache keeps a scaled copy between frames).
    void drawImage(const Image& image, const Rect& rect, ContentMode mode = ContentMode::ScaleToFill);
    // Draws text laid out exactly as gfx::measure(text, style, rect.width,
    // rect.height) lays it out, at the top of rect (callers centre it
    // vertically themselves). An empty rect draws nothing.
    void drawText(const std::string& text, const Rect& rect, const TextStyle& style, Color color);
    // Draws a layout made earlier with its top-left corner at `topLeft`.
    void drawText(const TextLayout& layout, Point topLeft, Color color);

    // RGBA (not premultiplied) of the pixel under a point (in points), for
    // tests; clear outside the canvas.
    Color pixelAt(Point point) const;
    // The pixels as PNG; empty for a canvas without pixels.
    std::string encodePNG() const;
    // False (and a log line) when the file cannot be written.
    bool writePNG(const std::string& path) const;
    // The frame as an image (a copy).
    ImagePtr snapshot() const;
    // The pixels in place, for reading until the next drawing call: cairo's
    // premultiplied ARGB32 in native byte order, rows `stride` bytes apart
    // (the window host uploads the part that changed). All zero for a canvas
    // without pixels.
    struct Pixels {
        const unsigned char* data = nullptr;
        int width = 0;
        int height = 0;
        int stride = 0;
    };
    Pixels pixels() const;

private:
    struct Surface;
    std::unique_ptr<Surface> m_surface;
    Size m_size;
    double m_scale;
};

} // namespace gfx
