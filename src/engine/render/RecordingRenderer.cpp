/*
 * Stores each drawn quad in a list instead of drawing it, along with the clip and blend mode in
 * force at that moment. beginFrame empties the list, so a frame's quads can be read until the next
 * frame begins.
 */
#include "engine/render/RecordingRenderer.h"

#include <stdexcept>

namespace engine {

void RecordingRenderer::beginFrame(std::uint32_t clearColor) {
    clearColor_ = clearColor;
    quads_.clear(); // keeps its capacity: no allocation per frame once grown
    clips_.clear();
    blend_ = BlendMode::Normal;
}

void RecordingRenderer::drawQuad(const Texture* texture, const Vertex (&corners)[4]) {
    DrawnQuad q{texture,
                {corners[0], corners[1], corners[2], corners[3]},
                clips_.empty() ? Rectangle{} : clips_.back(),
                blend_};
    quads_.push_back(q);
}

void RecordingRenderer::pushClipRect(const Rectangle& rect) {
    if (clips_.empty()) {
        clips_.push_back(rect);
        return;
    }
    // With an outer clip spanning x 0 to 10 and a new one spanning 5 to 20, l is 5 and r is 10, so
    // the stored width is 5.
    const Rectangle& o = clips_.back();
    const double l = std::max(o.x, rect.x), t = std::max(o.y, rect.y);
    const double r = std::min(o.right(), rect.right()), b = std::min(o.bottom(), rect.bottom());
    clips_.push_back({l, t, std::max(0.0, r - l), std::max(0.0, b - t)});
}

void RecordingRenderer::popClipRect() {
    if (clips_.empty()) {
        throw std::logic_error("popClipRect without a clip");
    }
    clips_.pop_back();
}

void RecordingRenderer::endFrame() {
    ++framesDrawn_;
}

std::shared_ptr<Texture> RecordingRenderer::createTexture(const Bitmap& bitmap) {
    ++texturesCreated_;
    return std::make_shared<Texture>(bitmap.width, bitmap.height);
}

} // namespace engine
