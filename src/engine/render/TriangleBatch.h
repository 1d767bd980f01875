#pragma once

#include <SDL.h>

#include <vector>

namespace engine {

// Triangles gathered for one SDL_RenderGeometry call, all of one texture (or of none).
class TriangleBatch {
public:
    TriangleBatch() {
        vertices_.reserve(4096);
        indices_.reserve(6144);
    }

    bool empty() const { return vertices_.empty(); }
    // The texture of the triangles gathered last.
    SDL_Texture* texture() const { return texture_; }
    // Whether triangles of `texture` need a call of their own after what is gathered.
    bool needsFlushFor(SDL_Texture* texture) const { return texture != texture_ && !vertices_.empty(); }
    // A quad (corners top-left, top-right, bottom-left, bottom-right) as two triangles.
    void addQuad(SDL_Texture* texture, const SDL_Vertex (&v)[4]) {
        texture_ = texture;
        const int base = static_cast<int>(vertices_.size());
        vertices_.insert(vertices_.end(), v, v + 4);
        const int quad[6] = {base, base + 1, base + 2, base + 1, base + 3, base + 2};
        indices_.insert(indices_.end(), quad, quad + 6);
    }
    // A convex polygon of three or more corners lying within one triangle of a quad.
    void addPolygon(SDL_Texture* texture, const SDL_Vertex* polygon, int count);
    const std::vector<SDL_Vertex>& vertices() const { return vertices_; }
    int triangles() const { return static_cast<int>(indices_.size() / 3); }
    // Sends the gathered triangles to SDL, within the renderer's clip.
    void draw(SDL_Renderer* renderer) const {
        SDL_RenderGeometry(renderer, texture_, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
    }
    void clear() {
        vertices_.clear();
        indices_.clear();
    }

private:
    SDL_Texture* texture_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

} // namespace engine
