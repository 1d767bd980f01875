#pragma once

namespace engine {

// A picture uploaded to the renderer. Its size is in pixels of the bitmap it was made from.
class Texture {
public:
    Texture(int width, int height) : width_(width), height_(height) {}
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    virtual ~Texture() = default;

    int width() const { return width_; }
    int height() const { return height_; }

private:
    int width_;
    int height_;
};

} // namespace engine
