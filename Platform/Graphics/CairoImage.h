#pragma once
#include "Graphics/Handles.h"
#include "Graphics/Image.h"
#include "Graphics/PixelLimits.h"

// The bridge between gfx::Image and cairo image surfaces (both premultiplied
// native-endian ARGB32, so pixels are shared or copied without conversion).
namespace gfx {

// A surface that reads the image's own pixels; valid while `image` lives.
// Only ever used as a source, so the image stays immutable.
CairoSurfacePtr surfaceReadingImage(const Image& image);

// A copy of a surface's pixels as an image; nullptr for an empty or failed surface.
ImagePtr imageFromSurface(cairo_surface_t* surface, double scale);

// `source` (`sourceWidth` x `sourceHeight` pixels) redrawn into exactly
// `target` pixels, filtered and with its edges padded, as an image at `scale`.
ImagePtr scaledImageFromSurface(cairo_surface_t* source, int sourceWidth, int sourceHeight, PixelSize target,
                                double scale);

} // namespace gfx
