#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Saturating.h"
#include "engine/render/Renderer.h"
#include "engine/render/Viewport.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {

// How the stage's quads land on the output's pixels: where the stage lies and its clips in output pixels,
// which way a quad stands (upright, a quarter turn, slanted), whether it is one colour, the whole pixels its
// edges fall on, and the pieces of a triangle within the squares of a grid. The renderer asks most of these
// for every quad it draws, so they are inline here.
namespace QuadShape {

// Where the stage lies on the output in one frame.
struct Placement {
    // Output pixels = offset + stage units × scale.
    float offsetX = 0;
    float offsetY = 0;
    float scaleX = 1;
    float scaleY = 1;
    SDL_Rect stage{0, 0, 0, 0}; // the stage's area in output pixels
    // Where drawing reaches with no clip set: the stage's area where bars lie beside it, else the whole
    // output.
    SDL_Rect unclipped{0, 0, 0, 0};

    static Placement of(const Viewport& viewport, int outputWidth, int outputHeight);
    // The clip of `rect` (stage units) in output pixels, within `outer` when there is one.
    SDL_Rect clipInPixels(const Rectangle& rect, const SDL_Rect* outer) const;
};

// How a quad lies on the screen.
enum class Shape { Upright, QuarterTurned, Slanted };

// Corners within this many pixels of each other count as level (a picture turned by exactly a quarter
// turn has corners a rounding error apart).
constexpr float LEVEL = 1.0f / 256;

inline bool level(float a, float b) {
    return std::abs(a - b) <= LEVEL;
}

inline Shape shapeOf(const SDL_Vertex (&v)[4]) {
    const auto& p = [&v](int i) { return v[i].position; };
    if (level(p(0).y, p(1).y) && level(p(2).y, p(3).y) && level(p(0).x, p(2).x) && level(p(1).x, p(3).x)) {
        return Shape::Upright;
    }
    if (level(p(0).x, p(1).x) && level(p(2).x, p(3).x) && level(p(0).y, p(2).y) && level(p(1).y, p(3).y)) {
        return Shape::QuarterTurned;
    }
    return Shape::Slanted;
}

inline bool oneColour(const SDL_Vertex (&v)[4]) {
    const auto same = [](SDL_Color a, SDL_Color b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    };
    return same(v[0].color, v[1].color) && same(v[0].color, v[2].color) && same(v[0].color, v[3].color);
}

// Whether the quad is a parallelogram in both its positions and its picture coordinates: one mapping
// covers all of it.
inline bool isParallelogram(const SDL_Vertex (&v)[4]) {
    const auto off = [&v](auto coord) {
        return std::abs(coord(v[0]) + coord(v[3]) - coord(v[1]) - coord(v[2]));
    };
    return off([](const SDL_Vertex& p) { return p.position.x; }) <= LEVEL &&
           off([](const SDL_Vertex& p) { return p.position.y; }) <= LEVEL &&
           off([](const SDL_Vertex& p) { return p.tex_coord.x; }) <= 1e-5f &&
           off([](const SDL_Vertex& p) { return p.tex_coord.y; }) <= 1e-5f;
}

// The whole output pixel an edge at this position falls on (far-off positions saturate).
inline int toPixel(float position) {
    constexpr int FAR = 1 << 24;
    return std::clamp(saturatingCast<int>(std::floor(static_cast<double>(position) + 0.5)), -FAR, FAR);
}

struct Bounds {
    float minX, minY, maxX, maxY;
};

// Where a vertex lies: SDL's, already in output pixels, or the game's, in stage units.
inline SDL_FPoint positionOf(const SDL_Vertex& v) {
    return v.position;
}
inline SDL_FPoint positionOf(const Vertex& v) {
    return {v.x, v.y};
}

template <class AnyVertex> Bounds boundsOf(const AnyVertex* v, int count) {
    const SDL_FPoint first = positionOf(v[0]);
    Bounds b{first.x, first.y, first.x, first.y};
    for (int i = 1; i < count; ++i) {
        const SDL_FPoint p = positionOf(v[i]);
        b.minX = std::min(b.minX, p.x);
        b.maxX = std::max(b.maxX, p.x);
        b.minY = std::min(b.minY, p.y);
        b.maxY = std::max(b.maxY, p.y);
    }
    return b;
}

// A convex polygon of at most 3 + 4 corners: a triangle cut by the four sides of a square.
struct Polygon {
    SDL_Vertex v[8];
    int count = 0;
};

// The part of the triangle (a, b, c) within the square of `side` pixels whose top-left corner is (x, y);
// fewer than three corners when none of it is. Where an edge crosses a side of the square the new corner
// lies exactly on that side, and is computed from the edge's two ends in one fixed order, so the triangle on
// the other side of a shared edge gets the very same corner.
Polygon withinSquare(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int x, int y, int side);

} // namespace QuadShape

} // namespace engine
