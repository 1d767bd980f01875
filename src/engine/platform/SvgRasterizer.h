#pragma once

#include "engine/render/Bitmap.h"

#include <cstdint>
#include <span>
#include <string>

namespace engine {

// Draws SVG documents into bitmaps. Safe to call from several threads at once (each call has its own state).
class SvgRasterizer {
public:
    virtual ~SvgRasterizer() = default;
    // Draws the document, whose own size is docWidth × docHeight units, scaled by `scale` and shifted by
    // (offsetX, offsetY) pixels into a new transparent bitmap of bitmapWidth × bitmapHeight pixels, smoothed;
    // what falls outside the bitmap is cut off. Throws std::runtime_error when the document cannot be read.
    Bitmap rasterize(std::span<const std::uint8_t> svg, double docWidth, double docHeight, int bitmapWidth,
                     int bitmapHeight, double scale, double offsetX, double offsetY) const;
    // Draws what rasterize draws into `into`, which is transparent black and of the picture's size (rows at
    // least four bytes a pixel apart, a multiple of four), leaving it as premultiplied native-endian
    // 0xAARRGGBB words whatever the layout `into` names (engine::straightenAndBleed then finishes it). Throws
    // as rasterize does.
    virtual void drawInto(std::span<const std::uint8_t> svg, double docWidth, double docHeight, double scale,
                          double offsetX, double offsetY, const PixelRows& into) const = 0;
};

// librsvg drawing into a cairo image surface. It is given the bytes, never a path, so a picture can read
// nothing outside itself.
class RsvgRasterizer : public SvgRasterizer {
public:
    // The libraries that draw, with the versions loaded: "librsvg 2.54.7, cairo 1.16.0, pixman 0.42.2".
    // Another version may draw other pixels, so the picture cache keeps them apart.
    static std::string libraries();
    void drawInto(std::span<const std::uint8_t> svg, double docWidth, double docHeight, double scale,
                  double offsetX, double offsetY, const PixelRows& into) const override;
};

} // namespace engine
