#pragma once

#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <tuple>

namespace engine {

// A TrueType or OpenType font file held in memory, opened with SDL_ttf at each pixel height, style and
// outline that is asked for (and kept open for the next request). The bytes must outlive the font
// (embedded data does). Main thread only.
class TrueTypeFont {
public:
    // Throws std::runtime_error when SDL_ttf cannot start or cannot read the file.
    TrueTypeFont(std::string name, std::span<const std::uint8_t> data);
    ~TrueTypeFont();
    TrueTypeFont(const TrueTypeFont&) = delete;
    TrueTypeFont& operator=(const TrueTypeFont&) = delete;

    const std::string& name() const { return name_; }
    // The font opened so that its height (ascent to descent) is `pixelHeight` pixels, with the TTF_STYLE_*
    // bits of `style` and an outline of `outline` pixels.
    TTF_Font* face(int pixelHeight, int style, int outline);

private:
    struct FaceCloser {
        void operator()(TTF_Font* f) const;
    };
    TTF_Font* open(int pointSize);

    std::string name_;
    std::span<const std::uint8_t> data_;
    double pointsPerPixel_ = 1;
    std::map<std::tuple<int, int, int>, std::unique_ptr<TTF_Font, FaceCloser>> faces_;
};

} // namespace engine
