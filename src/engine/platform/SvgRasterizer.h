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
    virtual Bitmap rasterize(std::span<const std::uint8_t> svg, double docWidth, double docHeight, int bitmapWidth,
                             int bitmapHeight, double scale, double offsetX, double offsetY) const = 0;
};

// librsvg drawing into a cairo image surface. It is given the bytes, never a path, so a picture can read
// nothing outside itself.
class RsvgRasterizer : public SvgRasterizer {
public:
    Bitmap rasterize(std::span<const std::uint8_t> svg, double docWidth, double docHeight, int bitmapWidth,
                     int bitmapHeight, double scale, double offsetX, double offsetY) const override;
};

} // namespace engine
