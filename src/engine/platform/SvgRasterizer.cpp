#include "engine/platform/SvgRasterizer.h"

#include <cairo.h>
#include <librsvg/rsvg.h>
#include <pixman.h>

#include <algorithm>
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

// Takes ownership of the error: the text is copied before the free, and null gives "unknown
// error".
std::string takeMessage(GError* error) {
    std::string message = error != nullptr && error->message != nullptr ? error->message : "unknown error";
    if (error != nullptr) {
        g_error_free(error);
    }
    return message;
}

} // namespace

Bitmap SvgRasterizer::rasterize(std::span<const std::uint8_t> svg, double docWidth, double docHeight,
                                int bitmapWidth, int bitmapHeight, double scale, double offsetX,
                                double offsetY) const {
    Bitmap bitmap(std::max(0, bitmapWidth), std::max(0, bitmapHeight));
    drawInto(svg, docWidth, docHeight, scale, offsetX, offsetY,
             {bitmap.pixels.data(), bitmap.width, bitmap.height, bitmap.width * 4, {}});
    bitmap.straightenAndBleed();
    return bitmap;
}

std::string RsvgRasterizer::libraries() {
    return "librsvg " + std::to_string(rsvg_major_version) + "." + std::to_string(rsvg_minor_version) + "." +
           std::to_string(rsvg_micro_version) + ", cairo " + cairo_version_string() + ", pixman " +
           pixman_version_string();
}

void RsvgRasterizer::drawInto(std::span<const std::uint8_t> svg, double docWidth, double docHeight,
                              double scale, double offsetX, double offsetY, const PixelRows& into) const {
    // An empty target returns before parsing, so even unreadable SVG data raises no error here.
    if (into.width <= 0 || into.height <= 0) {
        return;
    }
    GError* error = nullptr;
    std::unique_ptr<RsvgHandle, GObjectUnref> handle(
        rsvg_handle_new_from_data(svg.data(), svg.size(), &error));
    if (!handle) {
        throw std::runtime_error("the picture cannot be read: " + takeMessage(error));
    }
    // Cairo draws straight into the given memory (transparent to begin with, as cairo needs); the caller
    // turns its premultiplied 0xAARRGGBB words into straight pixels in place.
    const auto noMemory = [&] {
        return std::runtime_error("no memory for a picture of " + std::to_string(into.width) + " x " +
                                  std::to_string(into.height) + " pixels");
    };
    const int rowBytes = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, into.width);
    if (rowBytes < 0) {
        throw noMemory();
    }
    // The pitch may exceed the row size to allow padding: a width of 10 needs at least 40 bytes,
    // and 48 also passes.
    if (into.pixels == nullptr || into.pitch < rowBytes || into.pitch % 4 != 0) {
        throw std::logic_error("pixels with rows shorter than their width");
    }
    std::unique_ptr<cairo_surface_t, SurfaceDestroy> surface(cairo_image_surface_create_for_data(
        into.pixels, CAIRO_FORMAT_ARGB32, into.width, into.height, into.pitch));
    // Cairo reports a failed creation through the surface's status, not through a null pointer.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        throw noMemory();
    }
    {
        // The inner block destroys the context before the surface is flushed.
        std::unique_ptr<cairo_t, CairoDestroy> cr(cairo_create(surface.get()));
        cairo_set_antialias(cr.get(), CAIRO_ANTIALIAS_GOOD);
        // Offsets are in target pixels and are not scaled: docWidth 100, scale 2 and offsetX 10
        // span x from 10 to 210.
        const RsvgRectangle viewport{offsetX, offsetY, docWidth * scale, docHeight * scale};
        if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &error)) {
            throw std::runtime_error("the picture cannot be drawn: " + takeMessage(error));
        }
    }
    cairo_surface_flush(surface.get());
}

} // namespace engine
