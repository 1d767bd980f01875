#include "engine/render/QuadShape.h"

namespace engine::QuadShape {

namespace {

SDL_Vertex lerp(const SDL_Vertex& a, const SDL_Vertex& b, float t) {
    SDL_Vertex r;
    r.position = {a.position.x + (b.position.x - a.position.x) * t,
                  a.position.y + (b.position.y - a.position.y) * t};
    r.tex_coord = {a.tex_coord.x + (b.tex_coord.x - a.tex_coord.x) * t,
                   a.tex_coord.y + (b.tex_coord.y - a.tex_coord.y) * t};
    const auto mix = [t](Uint8 p, Uint8 q) {
        return static_cast<Uint8>(std::clamp(std::lround(p + (q - p) * t), 0L, 255L));
    };
    r.color = {mix(a.color.r, b.color.r), mix(a.color.g, b.color.g), mix(a.color.b, b.color.b),
               mix(a.color.a, b.color.a)};
    return r;
}

// Keeps the part of the polygon on one side of a vertical (vertical = true: x = at) or horizontal line;
// `below` keeps the side of smaller coordinates.
Polygon clipAgainst(const Polygon& in, bool vertical, float at, bool below) {
    const auto coord = [vertical](const SDL_Vertex& p) { return vertical ? p.position.x : p.position.y; };
    const auto inside = [&](const SDL_Vertex& p) { return below ? coord(p) <= at : coord(p) >= at; };
    Polygon out;
    for (int i = 0; i < in.count; ++i) {
        const SDL_Vertex& a = in.v[i];
        const SDL_Vertex& b = in.v[(i + 1) % in.count];
        const bool aIn = inside(a), bIn = inside(b);
        if (aIn) {
            out.v[out.count++] = a;
        }
        if (aIn != bIn) {
            const bool aFirst =
                a.position.x < b.position.x || (a.position.x == b.position.x && a.position.y < b.position.y);
            const SDL_Vertex& p = aFirst ? a : b;
            const SDL_Vertex& q = aFirst ? b : a;
            SDL_Vertex c = lerp(p, q, (at - coord(p)) / (coord(q) - coord(p)));
            (vertical ? c.position.x : c.position.y) = at;
            out.v[out.count++] = c;
        }
    }
    return out;
}

} // namespace

Placement Placement::of(const Viewport& viewport, int outputWidth, int outputHeight) {
    Placement p;
    p.offsetX = static_cast<float>(viewport.x);
    p.offsetY = static_cast<float>(viewport.y);
    p.scaleX = static_cast<float>(viewport.scaleX);
    p.scaleY = static_cast<float>(viewport.scaleY);
    p.stage = {viewport.x, viewport.y, viewport.width, viewport.height};
    p.unclipped =
        viewport.fills(outputWidth, outputHeight) ? SDL_Rect{0, 0, outputWidth, outputHeight} : p.stage;
    return p;
}

SDL_Rect Placement::clipInPixels(const Rectangle& rect, const SDL_Rect* outer) const {
    const auto pixel = [](double p) { return saturatingCast<int>(p); };
    const int l = pixel(std::floor(offsetX + rect.x * scaleX));
    const int t = pixel(std::floor(offsetY + rect.y * scaleY));
    const int r = pixel(std::ceil(offsetX + rect.right() * scaleX));
    const int b = pixel(std::ceil(offsetY + rect.bottom() * scaleY));
    SDL_Rect clip{l, t, std::max(0, r - l), std::max(0, b - t)};
    if (outer != nullptr) {
        SDL_Rect both;
        if (!SDL_IntersectRect(outer, &clip, &both)) {
            both = {clip.x, clip.y, 0, 0};
        }
        clip = both;
    }
    return clip;
}

Polygon withinSquare(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int x, int y, int side) {
    Polygon p;
    p.count = 3;
    p.v[0] = a;
    p.v[1] = b;
    p.v[2] = c;
    p = clipAgainst(p, true, static_cast<float>(x), false);
    p = clipAgainst(p, true, static_cast<float>(x + side), true);
    p = clipAgainst(p, false, static_cast<float>(y), false);
    p = clipAgainst(p, false, static_cast<float>(y + side), true);
    return p;
}

} // namespace engine::QuadShape
