#pragma once

#include "engine/render/PictureScaler.h"
#include "engine/render/SdlHandles.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

// Pictures scaled once to the size they are shown at, for SDL's software renderer: there a scaled copy is
// drawn with nearest pixels (or, turned or large, as triangles), while an unscaled copy is a plain blend of
// rows. A picture that keeps its size on the screen from frame to frame (nearly all of them, whatever
// they do with position, alpha or tint) is scaled here when it first shows at that size and copied pixel
// for pixel from then on. One that keeps changing size (a growing pop-up, the shrinking tail particles)
// would be scaled anew every frame for nothing: after a few new sizes within a short while the renderer
// samples it (nearest pixel) each frame instead, until it settles. Pictures not drawn for a while are let
// go, and so are the least recently drawn ones when the cache outgrows its budget.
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
    // A rectangle of a scaled picture (in its own pixels) that has something to show: fully opaque (a plain
    // copy of rows, several times faster than blending them) or not. Fully transparent parts are left out.
    struct Part {
        SDL_Rect rect;
        bool opaque;
    };
    struct Scaled {
        SDL_Texture* texture = nullptr;
        const std::vector<Part>* parts = nullptr;
        bool fullAlpha = true; // drawn at full alpha: the opaque parts need no blending
        bool opaque = false;   // every pixel of the picture is opaque (one opaque part covers it all)
    };
    // Pictures are cut into squares of this many pixels, and the squares of one row that need the same way
    // of copying are taken together; pictures of fewer pixels than PARTED_PIXELS are one part.
    static constexpr int PART_PIXELS = 32;
    static constexpr int PARTED_PIXELS = 64 * 64;

    // Cached pictures are made by `renderer` in `format` (a 32-bit format with alpha). Wholly opaque ones
    // are kept in `opaqueFormat`, the frame's own layout where it has an unused byte in place of the alpha
    // (0: `format`): SDL copies a picture of the frame's own format as plain rows, while from another format
    // it converts pixel by pixel, which for the sky and the cliffs of a large window is most of a frame.
    ScaledTextureCache(SDL_Renderer* renderer, Uint32 format, Uint32 opaqueFormat = 0);
    ScaledTextureCache(const ScaledTextureCache&) = delete;
    ScaledTextureCache& operator=(const ScaledTextureCache&) = delete;

    // The picture of `source` (a streaming texture in the cache's format) scaled for `key` and tinted by
    // `tint` (colour and alpha multiplied in, as SDL's colour and alpha modulation would do while copying,
    // which in SDL's blending loops costs several times a plain copy), made now when it is worth it; no
    // texture when the picture is changing size.
    Scaled find(const Key& key, SDL_Texture* source, SDL_Color tint);
    // Called once per drawn frame after it is drawn: lets go of what was not drawn for a while and keeps
    // the cache within `byteBudget`; no single picture larger than `largestEntryBytes` is kept.
    void endFrame();
    // The pictures (texture serial numbers) that are gone: their scaled copies can never be drawn again and
    // are let go now rather than after KEEP_FRAMES (the loading picture's, a closed pop-up's).
    void forget(std::vector<std::uint64_t> textures);
    void setBudget(std::size_t byteBudget, std::size_t largestEntryBytes);

    // Where the channels sit in the pixels of the cache's format.
    const PixelLayout& layout() const { return layout_; }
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
        SdlOwned<SDL_Texture> texture;
        std::vector<Part> parts;
        bool opaque = false;
        // The last tint asked for, kept while it is asked for again (a label's colour, a steady alpha).
        SdlOwned<SDL_Texture> tinted;
        SDL_Color tint{255, 255, 255, 255};
        std::size_t bytes = 0;
        std::uint64_t lastDrawn = 0;
    };
    // How often a picture (the key without the size) got a new size lately, and the first size of that
    // while: sizes within a pixel of it are the same picture landing on other whole pixels as it moves
    // (each edge is rounded by itself), which a picture moving by fractions of a pixel does all the time.
    // They are scaled once each like any steady size and do not count as changes of size.
    struct Resizes {
        std::uint64_t since = 0;
        int count = 0;
        int width = 0;
        int height = 0;
    };
    bool make(const Key& key, SDL_Texture* source, Entry& entry);
    SDL_Texture* tinted(Entry& entry, const Key& key, SDL_Color tint);
    void drop(std::unordered_map<Key, Entry, KeyHash>::iterator it);

    SDL_Renderer* renderer_;
    Uint32 format_;
    Uint32 opaqueFormat_;
    PixelLayout layout_;
    std::unordered_map<Key, Entry, KeyHash> entries_;
    std::unordered_map<Key, Resizes, KeyHash> resizes_;
    std::size_t bytes_ = 0;
    std::size_t byteBudget_ = 64u << 20;
    std::size_t largestEntryBytes_ = 32u << 20;
    std::uint64_t frame_ = 1;
};

} // namespace engine
