/*
 * Opens font bytes held in memory at the requested sizes and caches each opened face by pixel
 * height, style and outline. The constructor opens the font once to learn how points relate to
 * pixel height; face uses that ratio and hands out pointers that the cache owns, so callers must
 * neither close them nor use them after this object is gone.
 */
#include "engine/text/TrueTypeFont.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>

namespace engine {

namespace {
constexpr int PROBE_POINTS = 100;
constexpr int LARGEST_PIXELS = 1024;
} // namespace

void TrueTypeFont::FaceCloser::operator()(TTF_Font* f) const {
    TTF_CloseFont(f);
}

TrueTypeFont::TrueTypeFont(std::string name, std::span<const std::uint8_t> data)
    : name_(std::move(name)), data_(data) {
    if (data_.empty() || data_.size() > static_cast<std::size_t>(INT_MAX)) {
        throw std::runtime_error("TrueTypeFont " + name_ + ": no font data");
    }
    if (TTF_Init() != 0) {
        throw std::runtime_error(std::string("TrueTypeFont: cannot start SDL_ttf: ") + TTF_GetError());
    }
    TTF_Font* probe = open(PROBE_POINTS);
    if (probe == nullptr) {
        // The destructor doesn't run when a constructor throws, so the TTF_Init above is balanced
        // here.
        TTF_Quit();
        throw std::runtime_error("TrueTypeFont " + name_ + ": cannot read the font: " + TTF_GetError());
    }
    const int height = TTF_FontHeight(probe);
    TTF_CloseFont(probe);
    // If 100 points measure 125 pixels, the ratio is 0.8 and a 40-pixel face is opened at 32
    // points.
    pointsPerPixel_ = height > 0 ? static_cast<double>(PROBE_POINTS) / height : 1.0;
}

TrueTypeFont::~TrueTypeFont() {
    // Members are destroyed after this body, so without the clear the faces would be closed after
    // TTF_Quit.
    faces_.clear();
    TTF_Quit();
}

TTF_Font* TrueTypeFont::open(int pointSize) {
    SDL_RWops* rw = SDL_RWFromConstMem(data_.data(), static_cast<int>(data_.size()));
    if (rw == nullptr) {
        return nullptr;
    }
    return TTF_OpenFontRW(rw, 1, pointSize);
}

TTF_Font* TrueTypeFont::face(int pixelHeight, int style, int outline) {
    pixelHeight = std::clamp(pixelHeight, 1, LARGEST_PIXELS);
    outline = std::clamp(outline, 0, pixelHeight);
    const auto key = std::make_tuple(pixelHeight, style, outline);
    const auto it = faces_.find(key);
    if (it != faces_.end()) {
        return it->second.get();
    }
    const int points = std::max(1, static_cast<int>(std::lround(pixelHeight * pointsPerPixel_)));
    TTF_Font* font = open(points);
    if (font == nullptr) {
        throw std::runtime_error("TrueTypeFont " + name_ + ": " + TTF_GetError());
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    TTF_SetFontStyle(font, style);
    TTF_SetFontOutline(font, outline);
    faces_.emplace(key, std::unique_ptr<TTF_Font, FaceCloser>(font));
    return font;
}

} // namespace engine
