#pragma once
#include <memory>
#include <cairo.h>
#include <glib-object.h>

// Owning wrappers for the C handles of cairo, pango and librsvg. Only the
// Graphics sources include this header: the rest of the platform never sees
// the C libraries.
namespace gfx {

template <auto release>
struct HandleDeleter {
    template <typename T>
    void operator()(T* handle) const
    {
        if (handle)
            release(handle);
    }
};

using CairoPtr = std::unique_ptr<cairo_t, HandleDeleter<cairo_destroy>>;
using CairoSurfacePtr = std::unique_ptr<cairo_surface_t, HandleDeleter<cairo_surface_destroy>>;
using CairoPatternPtr = std::unique_ptr<cairo_pattern_t, HandleDeleter<cairo_pattern_destroy>>;
using CairoFontOptionsPtr = std::unique_ptr<cairo_font_options_t, HandleDeleter<cairo_font_options_destroy>>;
using GErrorPtr = std::unique_ptr<GError, HandleDeleter<g_error_free>>;
using GCharPtr = std::unique_ptr<gchar, HandleDeleter<g_free>>;

// Any GObject (PangoLayout, PangoContext, RsvgHandle, ...), released with g_object_unref.
template <typename T>
using GObjectPtr = std::unique_ptr<T, HandleDeleter<g_object_unref>>;

} // namespace gfx
