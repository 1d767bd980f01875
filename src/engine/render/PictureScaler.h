#pragma once

#include <cstdint>

namespace engine {

// Where the four 8-bit channels sit in a 32-bit pixel (bit shifts, as in an SDL pixel format).
struct PixelLayout {
    int rShift = 0;
    int gShift = 8;
    int bShift = 16;
    int aShift = 24;
};

// 32-bit pixels in memory: width × height, rows `pitch` bytes apart.
struct PixelRows {
    std::uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
    PixelLayout layout;
};

// Draws a picture, or a rectangular part of it, into a bitmap of the size it has on the screen, once, so
// that the frame can copy it pixel for pixel. Each target pixel is the average of the picture's pixels
// under it, weighted by how much of each it covers and by their alpha (so edges do not darken); when the
// picture is enlarged, the one-pixel window around the sample gives a smooth (linear) blend instead.
class PictureScaler {
public:
    // Picture coordinates (in pixels of the source) at three corners of the target: its top-left, top-right
    // and bottom-left corner. The target must be an upright rectangle of the picture, possibly mirrored or
    // turned by quarter turns: the top edge runs along one axis of the picture, the left edge along the
    // other. Returns whether every written pixel is opaque.
    struct Corners {
        double topLeftX, topLeftY;
        double topRightX, topRightY;
        double bottomLeftX, bottomLeftY;
    };
    static bool scale(const PixelRows& source, const Corners& corners, const PixelRows& target);

    // The source pixel under each target pixel's centre, tinted (each channel multiplied by a factor out of
    // 255, as SDL's colour and alpha modulation would apply them while copying). For pictures that change
    // size every frame, where scaling them properly each time would cost more than it shows. The corners
    // may be those of any rectangle of the picture, turned or not.
    static void sampleNearest(const PixelRows& source, const Corners& corners, const PixelRows& target,
                              std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);

    // A picture turned or skewed on the screen, as a parallelogram: `x`, `y` are the positions (in target
    // pixels) and `u`, `v` the picture coordinates (in source pixels) of its corners at the top-left,
    // top-right and bottom-left of the picture; the fourth corner completes the parallelogram. Each target
    // pixel whose centre lies within it gets the source pixel under that centre, tinted as by sampleNearest
    // (the way SDL's triangles sample a picture); every other pixel is made transparent.
    struct Parallelogram {
        double x[3], y[3];
        double u[3], v[3];
    };
    static void sampleTurned(const PixelRows& source, const Parallelogram& shape, const PixelRows& target,
                             std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);

    // Copies pixels of the same size and layout with each channel multiplied by a factor out of 255 (a tint
    // and an alpha, as SDL's colour and alpha modulation would apply them while copying).
    static void tint(const PixelRows& source, const PixelRows& target, std::uint8_t r, std::uint8_t g,
                     std::uint8_t b, std::uint8_t a);
};

} // namespace engine
