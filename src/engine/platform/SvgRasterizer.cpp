#include "engine/platform/SvgRasterizer.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <memory>
#include <stdexcept>

namespace engine {

namespace {

struct GObjectUnref {
    void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
struct SurfaceDestroy {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct CairoDestroy {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};

std::string takeMessage(GError* error) {
    std::string message = error != nullptr && error->message != nullptr ? error->message : "unknown error";
    if (error != nullptr) {
        g_error_free(error);
    }
    return message;
}

} // namespace

Bitmap RsvgRasterizer::rasterize(std::span<const std::uint8_t> svg, double docWidth, double docHeight,
                                 int bitmapWidth, int bitmapHeight, double scale, double offsetX,
                                 double offsetY) const {
    if (bitmapWidth <= 0 || bitmapHeight <= 0) {
        return Bitmap(std::max(0, bitmapWidth), std::max(0, bitmapHeight));
    }
    GError* error = nullptr;
    std::unique_ptr<RsvgHandle, GObjectUnref> handle(
        rsvg_handle_new_from_data(svg.data(), svg.size(), &error));
    if (!handle) {
        throw std::runtime_error("the picture cannot be read: " + takeMessage(error));
    }
    // Cairo draws straight into the bitmap's own memory (transparent to begin with, as cairo needs), and
    // one pass then turns its premultiplied 0xAARRGGBB words into straight R, G, B, A bytes in place.
    Bitmap bitmap(bitmapWidth, bitmapHeight);
    const int stride = bitmapWidth * 4;
    if (cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, bitmapWidth) != stride) {
        throw std::runtime_error("no memory for a picture of " + std::to_string(bitmapWidth) + " x " +
                                 std::to_string(bitmapHeight) + " pixels");
    }
    std::unique_ptr<cairo_surface_t, SurfaceDestroy> surface(cairo_image_surface_create_for_data(
        bitmap.pixels.data(), CAIRO_FORMAT_ARGB32, bitmapWidth, bitmapHeight, stride));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("no memory for a picture of " + std::to_string(bitmapWidth) + " x " +
                                 std::to_string(bitmapHeight) + " pixels");
    }
    {
        std::unique_ptr<cairo_t, CairoDestroy> cr(cairo_create(surface.get()));
        cairo_set_antialias(cr.get(), CAIRO_ANTIALIAS_GOOD);
        const RsvgRectangle viewport{offsetX, offsetY, docWidth * scale, docHeight * scale};
        if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &error)) {
            throw std::runtime_error("the picture cannot be drawn: " + takeMessage(error));
        }
    }
    cairo_surface_flush(surface.get());
    surface.reset();
    bitmap.straightenAndBleed();
    return bitmap;
}

} // namespace engine
