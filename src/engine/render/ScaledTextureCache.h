#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace engine {

// Pictures scaled once to the size they are shown at, for SDL's software renderer: there a scaled copy is
// drawn with nearest pixels (or, turned or large, as triangles), while an unscaled copy is a plain blend of
// rows. A picture that keeps its size on the screen from frame to frame (nearly all of them, whatever
// they do with position, alpha or tint) is scaled here when it first shows at that size and copied pixel
// for pixel from then on. One that keeps changing size (a growing pop-up, the shrinking tail particles)
// would be scaled anew every frame for nothing: after a few new sizes within a short while it is left to
// SDL until it settles. Pictures not drawn for a while are let go, and so are the least recently drawn
// ones when the cache outgrows its budget.
class ScaledTextureCache {
public:
    // A picture (texture serial number) with its picture coordinates, in source pixels, at the top-left,
    // top-right and bottom-left corner of where it shows, and that place's size in pixels.
    struct Key {
        std::uint64_t texture = 0;
        float corners[6] = {};
        int width = 0;
        int height = 0;
        bool operator==(const Key& o) const;
    };
    struct Scaled {
        SDL_Texture* texture = nullptr;
        bool opaque = false; // every pixel fully opaque: copied without blending when drawn at full alpha
    };

    // Cached pictures are made by `renderer` in `format` (a 32-bit format with alpha).
    ScaledTextureCache(SDL_Renderer* renderer, Uint32 format);
    ~ScaledTextureCache();
    ScaledTextureCache(const ScaledTextureCache&) = delete;
    ScaledTextureCache& operator=(const ScaledTextureCache&) = delete;

    // The picture of `source` (a streaming texture in the cache's format) scaled for `key`, made now when it
    // is worth it (`always`: whatever its recent sizes); none when SDL should draw it scaled this time.
    const Scaled* find(const Key& key, SDL_Texture* source, bool always);
    // Called once per drawn frame after it is drawn: lets go of what was not drawn for a while and keeps
    // the cache within `byteBudget`; no single picture larger than `largestEntryBytes` is kept.
    void endFrame();
    void setBudget(std::size_t byteBudget, std::size_t largestEntryBytes);

    std::size_t entries() const { return entries_.size(); }
    std::size_t bytes() const { return bytes_; }

    // New sizes of one picture within SETTLE_FRAMES drawn frames before it counts as changing size.
    static constexpr int NEW_SIZES_TO_SETTLE = 3;
    static constexpr std::uint64_t SETTLE_FRAMES = 30;
    // Drawn frames after which a picture not drawn is let go.
    static constexpr std::uint64_t KEEP_FRAMES = 120;

private:
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Entry {
        Scaled scaled;
        std::size_t bytes = 0;
        std::uint64_t lastDrawn = 0;
    };
    // How often a picture (the key without the size) got a new size lately.
    struct Resizes {
        std::uint64_t since = 0;
        int count = 0;
    };
    Scaled make(const Key& key, SDL_Texture* source);
    void drop(std::unordered_map<Key, Entry, KeyHash>::iterator it);

    SDL_Renderer* renderer_;
    Uint32 format_;
    std::unordered_map<Key, Entry, KeyHash> entries_;
    std::unordered_map<Key, Resizes, KeyHash> resizes_;
    std::size_t bytes_ = 0;
    std::size_t byteBudget_ = 64u << 20;
    std::size_t largestEntryBytes_ = 32u << 20;
    std::uint64_t frame_ = 1;
};

} // namespace engine
