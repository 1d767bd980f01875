#pragma once

#include "engine/render/PictureScaler.h"

#include <SDL.h>

#include <vector>

namespace engine {

// Small quads of one colour each that are turned or skewed (the glitter's squares), gathered while they come
// one after another and drawn by the program, in order, into one picture that is then blended onto the
// frame in a single copy. SDL's software renderer would draw each of their triangles through a temporary
// surface of its own, which costs about a microsecond a triangle whatever its size.
class FlatShapeBatch {
public:
    // A quad wider or higher than this many pixels is left to SDL.
    static constexpr float LARGEST_PIXELS = 128;

    // Whether the quad (in output pixels, corners top-left, top-right, bottom-left, bottom-right) is small
    // enough to be drawn here.
    static bool fits(const SDL_Vertex (&v)[4]);
    // Adds a quad in the colour of its first corner.
    void add(const SDL_Vertex (&v)[4]);
    bool empty() const { return quads_.empty(); }
    void clear();
    // The output pixels the quads touch, within `clip` (empty when none).
    SDL_Rect bounds(const SDL_Rect& clip) const;
    // Draws the quads over transparent pixels: `target` covers the output from (originX, originY). The
    // result has straight (not premultiplied) alpha, ready to be blended. Only the returned rectangles (in
    // output pixels, within the target) are written and hold anything: the target is cut into bands of
    // BAND_ROWS rows, each as wide as the quads in it reach, so that the glitter's gaps between rows of
    // squares are neither cleared nor copied.
    const std::vector<SDL_Rect>& draw(const PixelRows& target, int originX, int originY);

    static constexpr int BAND_ROWS = 16;

private:
    struct FlatQuad {
        SDL_FPoint corners[4]; // around the edge
        SDL_Color color;
    };
    // The target's pixels a quad can write: rows and columns whose centres lie between its outermost
    // corners.
    struct Span {
        int firstRow, endRow, firstColumn, endColumn;
    };
    static Span spanOf(const FlatQuad& q, const PixelRows& target, int originX, int originY);
    static void drawRows(const FlatQuad& q, const Span& s, int firstRow, int endRow, const PixelRows& target,
                         int originX, int originY);

    std::vector<FlatQuad> quads_;
    std::vector<SDL_Rect> parts_;
    // Kept between frames, so that drawing allocates nothing once they have grown.
    std::vector<Span> spans_;
    std::vector<int> bandLeft_, bandRight_;
    std::vector<std::size_t> bandStart_, bandFill_, bandQuads_;
    float minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;
};

} // namespace engine
