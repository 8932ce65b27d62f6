/*
 * Implements Canvas over one cairo image surface and one context. The context is made once with
 * the point-to-pixel scale applied, so every drawing call takes points. A stack of LayerState
 * entries records each open save() or transparency layer, so restore() and endTransparencyLayer()
 * can refuse to close the wrong kind, which would otherwise put cairo into an error state. Drawing
 * calls skip empty, non-finite or clear input and start a fresh path. The reading calls (pixelAt,
 * pixels, snapshot, the PNG output) flush the surface first.
 */
#include "Graphics/Canvas.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>
#include <vector>
#include "Foundation/Log.h"
#include "Graphics/CairoImage.h"
#include "Graphics/PangoText.h"
#include "Graphics/PixelLimits.h"

namespace gfx {

namespace {

// Which opening call a stack entry came from; each closing call checks it against its own kind.
enum class StateKind { Saved, Layer };

// Device sizes closer than this are the same number of pixels.
constexpr double kSamePixels = 1e-6;

// alpha matters only for a Layer entry: it is the already-clamped value used when the layer is
// painted back.
struct LayerState {
    StateKind kind;
    double alpha = 1;
};

bool isFinite(const Rect& rect)
{
    return std::isfinite(rect.x()) && std::isfinite(rect.y()) && std::isfinite(rect.width())
        && std::isfinite(rect.height());
}

// Empty rectangles and NaN or infinite coordinates are turned away before they reach cairo.
bool isDrawable(const Rect& rect)
{
    return isFinite(rect) && !rect.isEmpty();
}

void setColor(cairo_t* cr, Color color)
{
    // Components go from 0–255 to cairo's 0–1 range, not premultiplied; for example, r 128 becomes
    // about 0.502.
    cairo_set_source_rgba(cr, color.r / 255.0, color.g / 255.0, color.b / 255.0, color.alpha());
}

// A rectangle path with quarter-circle corners; the radius is limited to half
// the shorter side, as a larger one has no sensible shape.
void roundedRectPath(cairo_t* cr, const Rect& rect, double cornerRadius)
{
    // A NaN or infinite radius gives square corners. For example, a radius of 30 on a 40×20
    // rectangle is clamped to 10, which makes the short ends semicircles.
    double radius = std::isfinite(cornerRadius) ? cornerRadius : 0;
    radius = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2);
    if (radius <= 0) {
        cairo_rectangle(cr, rect.x(), rect.y(), rect.width(), rect.height());
        return;
    }
    constexpr double quarter = std::numbers::pi / 2;
    // The arcs run clockwise from the top-right corner, and cairo joins each one to the last with
    // a straight side; close_path adds the final side.
    cairo_new_sub_path(cr);
    cairo_arc(cr, rect.maxX() - radius, rect.minY() + radius, radius, -quarter, 0);
    cairo_arc(cr, rect.maxX() - radius, rect.maxY() - radius, radius, 0, quarter);
    cairo_arc(cr, rect.minX() + radius, rect.maxY() - radius, radius, quarter, 2 * quarter);
    cairo_arc(cr, rect.minX() + radius, rect.minY() + radius, radius, 2 * quarter, 3 * quarter);
    cairo_close_path(cr);
}

} // namespace

Rect placeImage(Size image, const Rect& rect, ContentMode mode)
{
    switch (mode) {
    case ContentMode::ScaleToFill:
        return rect;
    case ContentMode::ScaleAspectFit:
    case ContentMode::ScaleAspectFill: {
        // Fit takes the smaller ratio so the whole picture shows; fill takes the larger so the
        // rectangle is covered. For example, a 100×50 image in a 200×200 rectangle: fit uses ratio
        // 2, giving 200×100 at y 50; fill uses ratio 4, giving 400×200 at x −100.
        double widthRatio = rect.width() / image.width;
        double heightRatio = rect.height() / image.height;
        double ratio = mode == ContentMode::ScaleAspectFit ? std::min(widthRatio, heightRatio)
                                                           : std::max(widthRatio, heightRatio);
        Size scaled{image.width * ratio, image.height * ratio};
        return {rect.midX() - scaled.width / 2, rect.midY() - scaled.height / 2, scaled.width, scaled.height};
    }
    case ContentMode::Center:
        return {rect.midX() - image.width / 2, rect.midY() - image.height / 2, image.width, image.height};
    case ContentMode::TopLeft:
        break;
    }
    // TopLeft keeps the natural size at the rectangle's origin.
    return {rect.origin, image};
}

// Owns the surface and the context that draws into it; states is the stack of open saves and
// layers.
struct Canvas::Surface {
    CairoSurfacePtr surface;
    CairoPtr cr;
    std::vector<LayerState> states;

    cairo_t* context() const { return cr.get(); }
};

Canvas::Canvas(Size sizeInPoints, double scale)
    : m_surface(std::make_unique<Surface>())
    , m_size(sizeInPoints)
    , m_scale(std::isfinite(scale) && scale > 0 ? scale : 1)
{
    // An unusable size gives a surface without pixels: drawing then does nothing.
    auto pixels = pixelSizeFor(m_size.width, m_size.height, m_scale);
    bool empty = m_size.width <= 0 || m_size.height <= 0;
    // Only a non-empty size that still gets no pixels is logged; an empty size is expected.
    if (!pixels && !empty)
        fnd::logf("Canvas: no pixels for a %gx%g canvas at scale %g", m_size.width, m_size.height, m_scale);
    if (!pixels)
        m_size = {};
    m_surface->surface.reset(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels ? pixels->width : 0, pixels ? pixels->height : 0));
    m_surface->cr.reset(cairo_create(m_surface->surface.get()));
    // Scaling the context once makes every later coordinate a point; for example, at scale 2 a
    // 10-point line covers 20 pixels.
    cairo_scale(m_surface->context(), m_scale, m_scale);
}

Canvas::~Canvas() = default;

void Canvas::save()
{
    cairo_save(m_surface->context());
    // Each cairo_save is paired with a Saved entry, so that restore() can check the nesting.
    m_surface->states.push_back({StateKind::Saved});
}

void Canvas::restore()
{
    auto& states = m_surface->states;
    if (states.empty() || states.back().kind != StateKind::Saved) {
        // cairo would put the context in a permanent error state and draw
        // nothing more, so an unbalanced call is refused instead.
        assert(!"Canvas::restore() without a matching save()");
        fnd::log("Canvas: restore() without a matching save() ignored");
        return;
    }
    // The entry is popped together with cairo_restore, so the two stacks keep the same depth.
    states.pop_back();
    cairo_restore(m_surface->context());
}

void Canvas::translate(double dx, double dy)
{
    if (std::isfinite(dx) && std::isfinite(dy))
        cairo_translate(m_surface->context(), dx, dy);
}

void Canvas::beginTransparencyLayer(double alpha)
{
    // A NaN or infinite alpha becomes fully opaque; other values are clamped, so 1.5 becomes 1 and
    // −0.2 becomes 0.
    double clamped = std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 1.0;
    // push_group sends drawing to an offscreen group and also saves cairo's state. A save() made
    // inside the layer must therefore be restored before the layer ends, which the kind check
    // enforces.
    cairo_push_group(m_surface->context());
    m_surface->states.push_back({StateKind::Layer, clamped});
}

void Canvas::endTransparencyLayer()
{
    auto& states = m_surface->states;
    if (states.empty() || states.back().kind != StateKind::Layer) {
        assert(!"Canvas::endTransparencyLayer() without a matching begin");
        fnd::log("Canvas: endTransparencyLayer() without a matching begin ignored");
        return;
    }
    double alpha = states.back().alpha;
    states.pop_back();
    cairo_t* cr = m_surface->context();
    // The group becomes the source and is painted once at the layer's alpha, so overlapping shapes
    // inside it do not show through each other.
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
    // Leave no pattern holding the layer's pixels as the current source.
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
}

void Canvas::clipToRect(const Rect& rect, double cornerRadius)
{
    cairo_t* cr = m_surface->context();
    if (!isDrawable(rect)) {
        // Nothing is visible inside an empty rectangle.
        cairo_new_path(cr);
        cairo_rectangle(cr, 0, 0, 0, 0);
        cairo_clip(cr);
        return;
    }
    // Clearing first keeps any leftover path out of the clip.
    cairo_new_path(cr);
    roundedRectPath(cr, rect, cornerRadius);
    cairo_clip(cr);
}

Rect Canvas::clipExtents() const
{
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    // cairo reports the extents as two corners in user coordinates; they are turned into an origin
    // and a size here.
    cairo_clip_extents(m_surface->context(), &left, &top, &right, &bottom);
    return {left, top, right - left, bottom - top};
}

void Canvas::fillRect(const Rect& rect, Color color, double cornerRadius)
{
    if (!isDrawable(rect) || color.isClear())
        return;
    cairo_t* cr = m_surface->context();
    cairo_new_path(cr);
    roundedRectPath(cr, rect, cornerRadius);
    setColor(cr, color);
    cairo_fill(cr);
}

void Canvas::clearRect(const Rect& rect)
{
    if (!isDrawable(rect))
        return;
    cairo_t* cr = m_surface->context();
    // The CLEAR operator is set between save and restore, so later drawing blends normally again.
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, rect.x(), rect.y(), rect.width(), rect.height());
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr);
    cairo_restore(cr);
}

void Canvas::strokeRect(const Rect& rect, Color color, double lineWidth, double cornerRadius)
{
    if (!isDrawable(rect) || color.isClear() || !std::isfinite(lineWidth) || lineWidth <= 0)
        return;
    cairo_t* cr = m_surface->context();
    cairo_new_path(cr);
    roundedRectPath(cr, rect, cornerRadius);
    setColor(cr, color);
    // The width is in user units, so it is in points, scaled like everything else.
    cairo_set_line_width(cr, lineWidth);
    cairo_stroke(cr);
}

void Canvas::fillEllipse(const Rect& rect, Color color)
{
    if (!isDrawable(rect) || color.isClear())
        return;
    cairo_t* cr = m_surface->context();
    cairo_new_path(cr);
    // A unit circle is drawn under a scale of the rectangle's half-width and half-height. The path
    // keeps that stretched shape after the restore, which puts back the normal transform before
    // filling.
    cairo_save(cr);
    cairo_translate(cr, rect.midX(), rect.midY());
    cairo_scale(cr, rect.width() / 2, rect.height() / 2);
    cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
    cairo_restore(cr);
    setColor(cr, color);
    cairo_fill(cr);
}

void Canvas::drawLine(Point from, Point to, Color color, double lineWidth)
{
    bool finite = std::isfinite(from.x) && std::isfinite(from.y) && std::isfinite(to.x) && std::isfinite(to.y);
    if (!finite || color.isClear() || !std::isfinite(lineWidth) || lineWidth <= 0)
        return;
    cairo_t* cr = m_surface->context();
    cairo_new_path(cr);
    cairo_move_to(cr, from.x, from.y);
    cairo_line_to(cr, to.x, to.y);
    setColor(cr, color);
    cairo_set_line_width(cr, lineWidth);
    cairo_stroke(cr);
}

void Canvas::drawImage(const Image& image, const Rect& rect, ContentMode mode)
{
    // The surface only borrows the image's pixels; it is dropped when this call returns.
    CairoSurfacePtr source = surfaceReadingImage(image);
    if (!source || !isDrawable(rect))
        return;
    Rect placed = placeImage(image.size(), rect, mode);
    if (!isDrawable(placed))
        return;
    cairo_t* cr = m_surface->context();
    cairo_save(cr);
    cairo_new_path(cr);
    double x = placed.x();
    double y = placed.y();
    double width = placed.width();
    double height = placed.height();
    // The placement is measured in device pixels, including translations and the canvas scale. For
    // example, a 20×20-pixel image placed in 10×10 points at scale 2 covers 20×20 device pixels,
    // so it takes the unscaled branch.
    cairo_user_to_device(cr, &x, &y);
    cairo_user_to_device_distance(cr, &width, &height);
    if (std::abs(width - image.pixelWidth()) < kSamePixels && std::abs(height - image.pixelHeight()) < kSamePixels) {
        // Pixel for pixel: on whole device pixels nothing needs filtering.
        x = std::round(x);
        y = std::round(y);
        // With the identity matrix, the rectangle and the source are given directly in device
        // pixels; the rounded origin aligns them to the pixel grid, and the restore below brings
        // back the transform.
        cairo_identity_matrix(cr);
        cairo_rectangle(cr, x, y, image.pixelWidth(), image.pixelHeight());
        cairo_set_source_surface(cr, source.get(), x, y);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_FAST);
    } else {
        cairo_rectangle(cr, placed.x(), placed.y(), placed.width(), placed.height());
        // This maps the image's pixels onto the placed rectangle. PAD keeps the edge pixels from
        // being blended with the transparency outside the image.
        cairo_translate(cr, placed.x(), placed.y());
        cairo_scale(cr, placed.width() / image.pixelWidth(), placed.height() / image.pixelHeight());
        cairo_set_source_surface(cr, source.get(), 0, 0);
        cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    }
    // Only the rectangle set above is filled, so the padded source does not spread past the placed
    // picture.
    cairo_fill(cr);
    cairo_restore(cr);
}

void Canvas::drawText(const std::string& text, const Rect& rect, const TextStyle& style, Color color)
{
    if (text.empty() || !isDrawable(rect) || color.isClear())
        return;
    // An empty text returns above, before any layout is built.
    drawText(TextLayout(text, style, rect.width(), rect.height()), rect.origin, color);
}

void Canvas::drawText(const TextLayout& layout, Point topLeft, Color color)
{
    // A layout with nothing laid out draws nothing.
    if (!layout.m_laidOut || color.isClear() || !std::isfinite(topLeft.x) || !std::isfinite(topLeft.y))
        return;
    cairo_t* cr = m_surface->context();
    cairo_new_path(cr);
    setColor(cr, color);
    showLaidOutText(cr, *layout.m_laidOut, topLeft.x, topLeft.y);
    cairo_new_path(cr);
}

Color Canvas::pixelAt(Point point) const
{
    cairo_surface_t* surface = m_surface->surface.get();
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int width = cairo_image_surface_get_width(surface);
    int height = cairo_image_surface_get_height(surface);
    // A point becomes a pixel by flooring point × scale; for example, (3.7, 1.2) at scale 2 is
    // column 7, row 2. The negated range test below also rejects NaN.
    double column = std::floor(point.x * m_scale);
    double row = std::floor(point.y * m_scale);
    if (!data || !(column >= 0 && column < width && row >= 0 && row < height))
        return Color::clear();
    size_t offset = static_cast<size_t>(row) * static_cast<size_t>(cairo_image_surface_get_stride(surface));
    uint32_t pixel = reinterpret_cast<const uint32_t*>(data + offset)[static_cast<size_t>(column)];
    // ARGB32 keeps alpha in the top byte of the native 32-bit word, with the colour channels
    // premultiplied by it.
    uint32_t alpha = pixel >> 24;
    if (alpha == 0)
        return Color::clear();
    // This undoes the premultiplication with rounding; for example, channel 64 at alpha 128 gives
    // (64·255 + 64) / 128 = 128. min keeps the result within a byte.
    auto straight = [alpha](uint32_t channel) {
        return static_cast<uint8_t>(std::min<uint32_t>(255, (channel * 255 + alpha / 2) / alpha));
    };
    return {straight((pixel >> 16) & 0xff), straight((pixel >> 8) & 0xff), straight(pixel & 0xff),
            static_cast<uint8_t>(alpha)};
}

Canvas::Pixels Canvas::pixels() const
{
    cairo_surface_t* surface = m_surface->surface.get();
    // Flushing makes cairo finish any pending drawing into the memory before it is handed out.
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    if (!data)
        return {};
    return {data, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface),
            cairo_image_surface_get_stride(surface)};
}

ImagePtr Canvas::snapshot() const
{
    // The copy carries the canvas scale, so the image's size in points matches the canvas.
    return imageFromSurface(m_surface->surface.get(), m_scale);
}

std::string Canvas::encodePNG() const
{
    ImagePtr image = snapshot();
    // A canvas without pixels has no snapshot, so it gives an empty string.
    return image ? image->encodePNG() : std::string();
}

bool Canvas::writePNG(const std::string& path) const
{
    cairo_surface_t* surface = m_surface->surface.get();
    // A canvas without pixels writes no file and returns false without a log line.
    if (cairo_image_surface_get_width(surface) <= 0 || cairo_image_surface_get_height(surface) <= 0)
        return false;
    cairo_surface_flush(surface);
    if (cairo_surface_write_to_png(surface, path.c_str()) != CAIRO_STATUS_SUCCESS) {
        fnd::log("Canvas: could not write " + path);
        return false;
    }
    return true;
}

} // namespace gfx
