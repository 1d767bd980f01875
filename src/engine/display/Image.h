#pragma once

#include "engine/display/Quad.h"
#include "engine/render/Texture.h"

#include <memory>

namespace engine {

// A quad showing a texture at the texture's size; the vertex colours tint it (white shows it as it is).
class Image : public Quad {
public:
    explicit Image(std::shared_ptr<Texture> texture);

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    // Shows another texture and takes its size.
    void setTexture(std::shared_ptr<Texture> texture);

    void draw(Renderer& renderer, const Matrix& world, double alpha) const override;

private:
    std::shared_ptr<Texture> texture_;
};

} // namespace engine
