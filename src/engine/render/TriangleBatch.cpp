#include "engine/render/TriangleBatch.h"

#include <algorithm>
#include <cmath>

namespace engine {

void TriangleBatch::addPolygon(SDL_Texture* texture, const SDL_Vertex* polygon, int count) {
    texture_ = texture;
    const int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), polygon, polygon + count);
    if (count == 3) {
        indices_.insert(indices_.end(), {base, base + 1, base + 2});
        return;
    }
    // Around the middle rather than from a corner: no two triangles of a square tile form a rectangle, which
    // SDL would draw as a copy. The middle's texture position and colour are the corners' average, exact
    // because the polygon lies within one triangle of the quad.
    float x = 0, y = 0, u = 0, w = 0, r = 0, g = 0, bl = 0, a = 0;
    for (int i = 0; i < count; ++i) {
        x += polygon[i].position.x;
        y += polygon[i].position.y;
        u += polygon[i].tex_coord.x;
        w += polygon[i].tex_coord.y;
        r += polygon[i].color.r;
        g += polygon[i].color.g;
        bl += polygon[i].color.b;
        a += polygon[i].color.a;
    }
    const float n = static_cast<float>(count);
    const auto channel = [n](float sum) {
        return static_cast<Uint8>(std::clamp(std::lround(sum / n), 0L, 255L));
    };
    SDL_Vertex middle;
    middle.position = {x / n, y / n};
    middle.tex_coord = {u / n, w / n};
    middle.color = {channel(r), channel(g), channel(bl), channel(a)};
    const int centre = static_cast<int>(vertices_.size());
    vertices_.push_back(middle);
    for (int i = 0; i < count; ++i) {
        indices_.insert(indices_.end(), {centre, base + i, base + (i + 1) % count});
    }
}

} // namespace engine
