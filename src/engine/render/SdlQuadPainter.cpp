#include "engine/render/SdlQuadPainter.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

using QuadShape::Bounds;
using QuadShape::boundsOf;
using QuadShape::oneColour;
using QuadShape::Shape;
using QuadShape::toPixel;

void SdlQuadPainter::useSoftware(Uint32 textureFormat, Uint32 opaqueFormat) {
    software_ = true;
    textureFormat_ = textureFormat;
    scaled_ = std::make_unique<ScaledTextureCache>(renderer_, textureFormat, opaqueFormat);
}

void SdlQuadPainter::beginFrame(const Viewport& viewport, int outputWidth, int outputHeight,
                                SDL_Surface* frame, std::uint32_t clearColor) {
    place_ = QuadShape::Placement::of(viewport, outputWidth, outputHeight);
    letterboxed_ = !viewport.fills(outputWidth, outputHeight);
    if (software_) {
        copies_.beginFrame(frame, outputWidth, outputHeight);
    }
    if (scaled_) {
        // Room for a few screens' worth of pictures; a picture larger than two screens is never kept.
        const std::size_t screen = static_cast<std::size_t>(std::max(0, outputWidth)) *
                                   static_cast<std::size_t>(std::max(0, outputHeight)) * 4;
        scaled_->setBudget(3 * screen, 2 * screen);
    }
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    const auto setColor = [this](std::uint32_t rgb) {
        SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>((rgb >> 16) & 0xff),
                               static_cast<Uint8>((rgb >> 8) & 0xff), static_cast<Uint8>(rgb & 0xff), 255);
    };
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    if (letterboxed_) {
        // The bars beside the stage; nothing is drawn into them.
        setColor(borderColor_);
        const SDL_Rect area = place_.stage;
        const int right = area.x + area.w, bottom = area.y + area.h;
        const SDL_Rect bars[4] = {{0, 0, outputWidth, area.y},
                                  {0, bottom, outputWidth, outputHeight - bottom},
                                  {0, area.y, area.x, area.h},
                                  {right, area.y, outputWidth - right, area.h}};
        for (const SDL_Rect& bar : bars) {
            if (bar.w > 0 && bar.h > 0) {
                SDL_RenderFillRect(renderer_, &bar);
            }
        }
        applyClip();
    }
    // The stage's own area is cleared before the first thing is drawn into it, unless that first thing
    // hides all of it (the sky of most screens): on the software renderer a clear is a full write of the
    // frame's memory.
    pendingClear_ = clearColor;
    if (!software_) {
        clearIfPending();
    }
    counts_ = {};
    additive_ = false;
}

void SdlQuadPainter::finish() {
    flush();
    clearIfPending();
}

void SdlQuadPainter::clearIfPending() {
    if (!pendingClear_) {
        return;
    }
    const std::uint32_t rgb = *pendingClear_;
    pendingClear_.reset();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>((rgb >> 16) & 0xff),
                           static_cast<Uint8>((rgb >> 8) & 0xff), static_cast<Uint8>(rgb & 0xff), 255);
    fill(place_.stage);
    ++counts_.clears;
}

bool SdlQuadPainter::hidesStage(const SDL_Rect& place) const {
    const SDL_Rect area = place_.stage;
    return clips_.empty() && place.x <= area.x && place.y <= area.y && place.x + place.w >= area.x + area.w &&
           place.y + place.h >= area.y + area.h;
}

void SdlQuadPainter::drawQuad(const SdlTexture* sdl, const Vertex (&corners)[4]) {
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        const Vertex& c = corners[i];
        v[i].position = {place_.offsetX + c.x * place_.scaleX, place_.offsetY + c.y * place_.scaleY};
        v[i].color = {c.r, c.g, c.b, c.a};
        v[i].tex_coord = {c.u, c.v};
    }
    const Shape shape = QuadShape::shapeOf(v);
    const bool flat = oneColour(v);
    // Small quads of one colour are gathered and drawn together (upright ones too, so that a run of them is
    // not broken up).
    if (software_ && !additive_ && sdl == nullptr && flat && FlatShapeBatch::fits(v)) {
        if (v[0].color.a != 0) {
            flushTriangles();
            shapes_.add(v);
        }
        return;
    }
    if (shape != Shape::Slanted && flat && drawUpright(sdl, v, shape == Shape::QuarterTurned)) {
        return;
    }
    drawGeometry(sdl, v, shape != Shape::Slanted);
}

template <class Sample>
bool SdlQuadPainter::sampleAndCopy(const SdlTexture& picture, const SDL_Rect& visible, int& copies,
                                   Sample&& sample) {
    PixelRows scratch;
    if (!scratch_.lock(renderer_, textureFormat_, scaled_->layout(), visible.w, visible.h, scratch)) {
        return false;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(picture.handle(), nullptr, &pixels, &pitch) != 0) {
        scratch_.unlock();
        return false;
    }
    sample(PixelRows{static_cast<std::uint8_t*>(pixels), picture.width(), picture.height(), pitch,
                     scaled_->layout()},
           scratch);
    SDL_UnlockTexture(picture.handle());
    scratch_.unlock();
    const SDL_Rect from{0, 0, visible.w, visible.h};
    copies += copy(scratch_.texture(), from, visible, blendOr(SDL_BLENDMODE_BLEND)) ? 1 : 0;
    return true;
}

bool SdlQuadPainter::drawUpright(const SdlTexture* texture, const SDL_Vertex (&v)[4], bool quarterTurned) {
    const SDL_Color c = v[0].color;
    const Bounds b = boundsOf(v, 4);
    if (c.a == 0) {
        return true; // nothing to see
    }
    // Which corners of the quad land on the rectangle's top-left, top-right and bottom-left corners.
    const SDL_Vertex* topLeft = nullptr;
    const SDL_Vertex* topRight = nullptr;
    const SDL_Vertex* bottomLeft = nullptr;
    const float midX = (b.minX + b.maxX) / 2, midY = (b.minY + b.maxY) / 2;
    for (const SDL_Vertex& p : v) {
        const bool left = p.position.x <= midX, top = p.position.y <= midY;
        if (left && top) {
            topLeft = &p;
        } else if (top) {
            topRight = &p;
        } else if (left) {
            bottomLeft = &p;
        }
    }
    if (topLeft == nullptr || topRight == nullptr || bottomLeft == nullptr) {
        return false; // no width or no height: the triangle way draws nothing either
    }
    SDL_Texture* handle = texture != nullptr ? texture->handle() : nullptr;
    // The picture's own pixels under the rectangle, and whether it is mirrored.
    const int tw = texture != nullptr ? texture->width() : 0, th = texture != nullptr ? texture->height() : 0;
    int flip = SDL_FLIP_NONE;
    if (topRight->tex_coord.x < topLeft->tex_coord.x) {
        flip |= SDL_FLIP_HORIZONTAL;
    }
    if (bottomLeft->tex_coord.y < topLeft->tex_coord.y) {
        flip |= SDL_FLIP_VERTICAL;
    }
    const auto sourceRect = [&] {
        const float u0 = std::min(topLeft->tex_coord.x, topRight->tex_coord.x);
        const float u1 = std::max(topLeft->tex_coord.x, topRight->tex_coord.x);
        const float v0 = std::min(topLeft->tex_coord.y, bottomLeft->tex_coord.y);
        const float v1 = std::max(topLeft->tex_coord.y, bottomLeft->tex_coord.y);
        const int x0 = toPixel(u0 * static_cast<float>(tw)), x1 = toPixel(u1 * static_cast<float>(tw));
        const int y0 = toPixel(v0 * static_cast<float>(th)), y1 = toPixel(v1 * static_cast<float>(th));
        return SDL_Rect{x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
    };

    if (!software_) {
        if (quarterTurned && handle != nullptr) {
            return false;
        }
        flush();
        const SDL_FRect place{b.minX, b.minY, b.maxX - b.minX, b.maxY - b.minY};
        if (handle == nullptr) {
            SDL_SetRenderDrawBlendMode(renderer_, blendOr(SDL_BLENDMODE_BLEND));
            SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
            SDL_RenderFillRectF(renderer_, &place);
            ++counts_.fills;
        } else {
            const SDL_Rect source = sourceRect();
            SDL_SetTextureColorMod(handle, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(handle, c.a);
            SDL_SetTextureBlendMode(handle, blendOr(SDL_BLENDMODE_BLEND));
            SDL_RenderCopyExF(renderer_, handle, &source, &place, 0, nullptr,
                              static_cast<SDL_RendererFlip>(flip));
            ++counts_.scaledCopies;
        }
        return true;
    }

    // Software: on whole pixels, each edge rounded to the nearest pixel boundary.
    const int left = toPixel(b.minX), top = toPixel(b.minY);
    const SDL_Rect place{left, top, toPixel(b.maxX) - left, toPixel(b.maxY) - top};
    SDL_Rect visible;
    const SDL_Rect clip = currentClip();
    if (place.w <= 0 || place.h <= 0 || !SDL_IntersectRect(&place, &clip, &visible)) {
        return true; // off the screen or thinner than half a pixel
    }
    if (handle == nullptr) {
        if (c.a == 255 && !additive_ && hidesStage(place)) {
            pendingClear_.reset();
        }
        flush(); // what was batched before goes first
        clearIfPending();
        SDL_SetRenderDrawBlendMode(renderer_, blendOr(c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND));
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        counts_.fills += fill(place) ? 1 : 0;
        return true;
    }
    const ScaledTextureCache::Key key{
        texture->serial(),
        {topLeft->tex_coord.x * static_cast<float>(tw), topLeft->tex_coord.y * static_cast<float>(th),
         topRight->tex_coord.x * static_cast<float>(tw), topRight->tex_coord.y * static_cast<float>(th),
         bottomLeft->tex_coord.x * static_cast<float>(tw), bottomLeft->tex_coord.y * static_cast<float>(th)},
        place.w,
        place.h};
    const ScaledTextureCache::Scaled s = scaled_->find(key, handle, c);
    if (s.texture != nullptr && s.opaque && s.fullAlpha && !additive_ && hidesStage(place)) {
        pendingClear_.reset();
    }
    flush(); // what was batched before goes first
    clearIfPending();
    if (s.texture != nullptr) {
        // Part by part: transparent parts not at all, opaque ones as plain copies, the rest blended.
        for (const ScaledTextureCache::Part& part : *s.parts) {
            const SDL_Rect to{place.x + part.rect.x, place.y + part.rect.y, part.rect.w, part.rect.h};
            if (!SDL_HasIntersection(&to, &clip)) {
                continue;
            }
            counts_.copies +=
                copy(s.texture, part.rect, to,
                     blendOr(part.opaque && s.fullAlpha ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND))
                    ? 1
                    : 0;
        }
        return true;
    }
    // A picture changing size: sampled anew, only where it can be seen, and copied.
    if (!redraw_.drawnAgain(visible)) {
        return true;
    }
    const float* k = key.corners;
    const double fx = static_cast<double>(visible.x - place.x) / place.w,
                 fy = static_cast<double>(visible.y - place.y) / place.h;
    const double gx = static_cast<double>(visible.w) / place.w, gy = static_cast<double>(visible.h) / place.h;
    const double ax = k[0] + (k[2] - k[0]) * fx + (k[4] - k[0]) * fy,
                 ay = k[1] + (k[3] - k[1]) * fx + (k[5] - k[1]) * fy;
    const PictureScaler::Corners part{ax,
                                      ay,
                                      ax + (k[2] - k[0]) * gx,
                                      ay + (k[3] - k[1]) * gx,
                                      ax + (k[4] - k[0]) * gy,
                                      ay + (k[5] - k[1]) * gy};
    sampleAndCopy(*texture, visible, counts_.scaledCopies,
                  [&](const PixelRows& picture, const PixelRows& scratch) {
                      PictureScaler::sampleNearest(picture, part, scratch, c.r, c.g, c.b, c.a);
                  });
    return true;
}

void SdlQuadPainter::drawGeometry(const SdlTexture* texture, const SDL_Vertex (&v)[4], bool rectangular) {
    SDL_Texture* handle = texture != nullptr ? texture->handle() : nullptr;
    if (software_ && handle != nullptr) {
        const Bounds b = boundsOf(v, 4);
        // Large pictures are cut into tiles; so are upright ones, which SDL would otherwise take for a
        // plain copy and draw unturned.
        const bool large =
            !(b.maxX - b.minX <= SOFTWARE_TILE_PIXELS && b.maxY - b.minY <= SOFTWARE_TILE_PIXELS);
        if (!rectangular && !large && oneColour(v) && drawTurned(texture, v)) {
            return;
        }
        if (rectangular || large) {
            drawInTiles(handle, v);
            return;
        }
    }
    startTriangles(handle);
    triangles_.addQuad(handle, v);
}

bool SdlQuadPainter::drawTurned(const SdlTexture* texture, const SDL_Vertex (&v)[4]) {
    if (!QuadShape::isParallelogram(v)) {
        return false;
    }
    const SDL_Color c = v[0].color;
    if (c.a == 0) {
        return true; // nothing to see
    }
    // The pixels whose centres can fall within the quad, where they can be seen.
    const Bounds b = boundsOf(v, 4);
    const int left = toPixel(b.minX), top = toPixel(b.minY);
    const SDL_Rect box{left, top, toPixel(b.maxX) - left, toPixel(b.maxY) - top};
    const SDL_Rect clip = currentClip();
    SDL_Rect visible;
    if (box.w <= 0 || box.h <= 0 || !SDL_IntersectRect(&box, &clip, &visible) ||
        !redraw_.drawnAgain(visible)) {
        return true;
    }
    flush(); // what was batched before goes first
    clearIfPending();
    const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
    PictureScaler::Parallelogram shape{};
    for (int i = 0; i < 3; ++i) {
        shape.x[i] = v[i].position.x - static_cast<float>(visible.x);
        shape.y[i] = v[i].position.y - static_cast<float>(visible.y);
        shape.u[i] = v[i].tex_coord.x * tw;
        shape.v[i] = v[i].tex_coord.y * th;
    }
    return sampleAndCopy(*texture, visible, counts_.turnedCopies,
                         [&](const PixelRows& picture, const PixelRows& scratch) {
                             PictureScaler::sampleTurned(picture, shape, scratch, c.r, c.g, c.b, c.a);
                         });
}

void SdlQuadPainter::drawInTiles(SDL_Texture* handle, const SDL_Vertex (&v)[4]) {
    const Bounds b = boundsOf(v, 4);
    // Only the squares that can be seen: a huge picture mostly off the screen costs no more than the screen.
    const SDL_Rect clip = currentClip();
    const int left = std::max(toPixel(b.minX) - 1, clip.x),
              right = std::min(toPixel(b.maxX) + 1, clip.x + clip.w);
    const int top = std::max(toPixel(b.minY) - 1, clip.y),
              bottom = std::min(toPixel(b.maxY) + 1, clip.y + clip.h);
    constexpr int T = SOFTWARE_TILE_PIXELS;
    const auto floorTo = [](int p) { return p >= 0 ? p / T * T : -((-p + T - 1) / T) * T; };
    const int triangles[2][3] = {{0, 1, 2}, {1, 3, 2}};
    for (int y = floorTo(top); y < bottom; y += T) {
        for (int x = floorTo(left); x < right; x += T) {
            for (const auto& t : triangles) {
                const QuadShape::Polygon p = QuadShape::withinSquare(v[t[0]], v[t[1]], v[t[2]], x, y, T);
                if (p.count >= 3) {
                    startTriangles(handle);
                    triangles_.addPolygon(handle, p.v, p.count);
                }
            }
        }
    }
}

void SdlQuadPainter::startTriangles(SDL_Texture* handle) {
    flushShapes();
    if (triangles_.needsFlushFor(handle)) {
        flushTriangles();
    }
}

void SdlQuadPainter::flush() {
    flushTriangles();
    flushShapes();
}

void SdlQuadPainter::flushShapes() {
    if (shapes_.empty()) {
        return;
    }
    clearIfPending();
    const SDL_Rect area = shapes_.bounds(currentClip());
    PixelRows rows;
    if (redraw_.drawnAgain(area) &&
        scratch_.lock(renderer_, textureFormat_, scaled_->layout(), area.w, area.h, rows)) {
        const std::vector<SDL_Rect>& parts = shapes_.draw(rows, area.x, area.y);
        scratch_.unlock();
        for (const SDL_Rect& part : parts) {
            const SDL_Rect from{part.x - area.x, part.y - area.y, part.w, part.h};
            copy(scratch_.texture(), from, part, SDL_BLENDMODE_BLEND);
        }
        ++counts_.shapeBatches;
    }
    shapes_.clear();
}

void SdlQuadPainter::flushTriangles() {
    if (triangles_.empty()) {
        return;
    }
    clearIfPending();
    // Copies tint their pictures through the texture; triangles carry their colour in their corners.
    if (SDL_Texture* texture = triangles_.texture()) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        SDL_SetTextureBlendMode(texture, blendOr(SDL_BLENDMODE_BLEND));
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, blendOr(SDL_BLENDMODE_BLEND));
    }
    if (!redraw_.redrawingChanges()) {
        triangles_.draw(renderer_);
    } else {
        // Clipped to each changed rectangle in turn: SDL draws the same pixels of a triangle whatever the
        // clip.
        const std::vector<SDL_Vertex>& vertices = triangles_.vertices();
        const Bounds b = boundsOf(vertices.data(), static_cast<int>(vertices.size()));
        const int left = toPixel(b.minX) - 2, top = toPixel(b.minY) - 2;
        const SDL_Rect place{left, top, toPixel(b.maxX) + 2 - left, toPixel(b.maxY) + 2 - top};
        const SDL_Rect clip = currentClip();
        SDL_Rect within;
        if (SDL_IntersectRect(&place, &clip, &within)) {
            redraw_.eachChangedPart(within, [&](const SDL_Rect& part) {
                SDL_RenderSetClipRect(renderer_, &part);
                triangles_.draw(renderer_);
            });
            applyClip();
        }
    }
    ++counts_.triangleCalls;
    counts_.triangles += triangles_.triangles();
    triangles_.clear();
}

void SdlQuadPainter::setBlendMode(BlendMode mode) {
    const bool additive = mode == BlendMode::Add;
    if (additive != additive_) {
        flush(); // what was gathered is drawn the way it was asked for
        additive_ = additive;
    }
}

void SdlQuadPainter::applyClip() {
    if (clips_.empty()) {
        if (letterboxed_) {
            SDL_RenderSetClipRect(renderer_, &place_.stage);
        } else {
            SDL_RenderSetClipRect(renderer_, nullptr);
        }
    } else {
        SDL_RenderSetClipRect(renderer_, &clips_.back());
    }
}

SDL_Rect SdlQuadPainter::currentClip() const {
    return clips_.empty() ? place_.unclipped : clips_.back();
}

void SdlQuadPainter::pushClip(const Rectangle& rect) {
    flush();
    clearIfPending(); // the stage's area is cleared whole, never through a clip
    clips_.push_back(place_.clipInPixels(rect, clips_.empty() ? nullptr : &clips_.back()));
    applyClip();
}

void SdlQuadPainter::popClip() {
    flush();
    if (clips_.empty()) {
        throw std::logic_error("popClipRect without a clip");
    }
    clips_.pop_back();
    applyClip();
}

bool SdlQuadPainter::copy(SDL_Texture* texture, const SDL_Rect& from, const SDL_Rect& to,
                          SDL_BlendMode mode) {
    return copies_.copy(texture, from, to, mode, currentClip(), counts_.ownParts);
}

bool SdlQuadPainter::fill(const SDL_Rect& place) {
    return redraw_.eachChangedPart(place,
                                   [&](const SDL_Rect& part) { SDL_RenderFillRect(renderer_, &part); });
}

} // namespace engine
