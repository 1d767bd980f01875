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

Bitmap RsvgRasterizer::rasterize(std::span<const std::uint8_t> svg, double docWidth, double docHeight, int bitmapWidth,
                                 int bitmapHeight, double scale, double offsetX, double offsetY) const {
    if (bitmapWidth <= 0 || bitmapHeight <= 0) {
        return Bitmap(std::max(0, bitmapWidth), std::max(0, bitmapHeight));
    }
    GError* error = nullptr;
    std::unique_ptr<RsvgHandle, GObjectUnref> handle(rsvg_handle_new_from_data(svg.data(), svg.size(), &error));
    if (!handle) {
        throw std::runtime_error("the picture cannot be read: " + takeMessage(error));
    }
    std::unique_ptr<cairo_surface_t, SurfaceDestroy> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bitmapWidth, bitmapHeight));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("no memory for a picture of " + std::to_string(bitmapWidth) + " x " +
                                 std::to_string(bitmapHeight) + " pixels");
    }
    std::unique_ptr<cairo_t, CairoDestroy> cr(cairo_create(surface.get()));
    cairo_set_antialias(cr.get(), CAIRO_ANTIALIAS_GOOD);
    const RsvgRectangle viewport{offsetX, offsetY, docWidth * scale, docHeight * scale};
    if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &error)) {
        throw std::runtime_error("the picture cannot be drawn: " + takeMessage(error));
    }
    cairo_surface_flush(surface.get());

    // Cairo keeps premultiplied 0xAARRGGBB words; bitmaps hold straight R, G, B, A bytes.
    Bitmap bitmap(bitmapWidth, bitmapHeight);
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < bitmapHeight; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        std::uint8_t* out = bitmap.pixels.data() + static_cast<std::size_t>(y) * bitmapWidth * 4;
        for (int x = 0; x < bitmapWidth; ++x) {
            const std::uint32_t p = row[x];
            const std::uint32_t a = p >> 24;
            std::uint32_t r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            if (a != 0 && a != 255) {
                r = (r * 255 + a / 2) / a;
                g = (g * 255 + a / 2) / a;
                b = (b * 255 + a / 2) / a;
            }
            out[0] = static_cast<std::uint8_t>(std::min<std::uint32_t>(r, 255));
            out[1] = static_cast<std::uint8_t>(std::min<std::uint32_t>(g, 255));
            out[2] = static_cast<std::uint8_t>(std::min<std::uint32_t>(b, 255));
            out[3] = static_cast<std::uint8_t>(a);
            out += 4;
        }
    }
    bitmap.bleedEdges();
    return bitmap;
}

} // namespace engine
