#include "engine/render/ScaledTextureCache.h"

#include "engine/render/PictureScaler.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace engine {

namespace {

PixelLayout layoutOf(Uint32 format) {
    PixelLayout layout;
    if (const SdlOwned<SDL_PixelFormat> f{SDL_AllocFormat(format)}) {
        layout = {f->Rshift, f->Gshift, f->Bshift, f->Ashift};
    }
    return layout;
}

// The parts of a picture that show, by how they are copied (see Part).
std::vector<ScaledTextureCache::Part> partsOf(const PixelRows& picture) {
    constexpr int T = ScaledTextureCache::PART_PIXELS;
    enum class Kind { Empty, Opaque, Mixed };
    // Bounds are half-open. A region without pixels comes out Empty, because anyShown is tested
    // before allOpaque, which would still be true.
    const auto kindOf = [&](int x0, int y0, int x1, int y1) {
        bool anyShown = false, allOpaque = true;
        for (int y = y0; y < y1; ++y) {
            const std::uint8_t* p = picture.pixels +
                                    static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.pitch) +
                                    static_cast<std::size_t>(x0) * 4;
            for (int x = x0; x < x1; ++x, p += 4) {
                std::uint32_t px;
                std::memcpy(&px, p, 4);
                const std::uint32_t a = (px >> picture.layout.aShift) & 0xff;
                anyShown = anyShown || a != 0;
                allOpaque = allOpaque && a == 255;
            }
        }
        return !anyShown ? Kind::Empty : allOpaque ? Kind::Opaque : Kind::Mixed;
    };
    std::vector<ScaledTextureCache::Part> parts;
    if (picture.width * picture.height < ScaledTextureCache::PARTED_PIXELS) {
        const Kind k = kindOf(0, 0, picture.width, picture.height);
        if (k != Kind::Empty) {
            parts.push_back({{0, 0, picture.width, picture.height}, k == Kind::Opaque});
        }
        return parts;
    }
    // A run of squares right under one of the row above, as wide and copied the same way, lengthens that
    // part instead (a wholly opaque sky is one part): each part is a copy SDL sets up anew.
    std::vector<std::size_t> above, below;
    // Take a picture 100 wide and 64 high: columns is 4, the last square being 4 wide. If both
    // rows are opaque, opaque, mixed, mixed, the first row makes parts of 64 × 32 and 36 × 32, and
    // the second only raises their heights to 64.
    for (int y = 0; y < picture.height; y += T) {
        const int y1 = std::min(y + T, picture.height);
        Kind run = Kind::Empty;
        int runStart = 0;
        const int columns = (picture.width + T - 1) / T;
        below.clear();
        for (int c = 0; c <= columns; ++c) { // one step past the last square ends the last run
            const int x = std::min(c * T, picture.width);
            const Kind k = c < columns ? kindOf(x, y, std::min(x + T, picture.width), y1) : Kind::Empty;
            if (k == run) {
                continue;
            }
            if (run != Kind::Empty) {
                const SDL_Rect rect{runStart, y, x - runStart, y1 - y};
                const bool opaque = run == Kind::Opaque;
                // `above` holds indices rather than pointers because push_back may move the parts.
                // It lists only parts that reach down to this row's top edge, so lengthening one
                // leaves no gap in it.
                const auto same = std::find_if(above.begin(), above.end(), [&](std::size_t i) {
                    return parts[i].rect.x == rect.x && parts[i].rect.w == rect.w &&
                           parts[i].opaque == opaque;
                });
                if (same != above.end()) {
                    parts[*same].rect.h += rect.h;
                    below.push_back(*same);
                } else {
                    below.push_back(parts.size());
                    parts.push_back({rect, opaque});
                }
            }
            run = k;
            runStart = x;
        }
        // The parts touched in this row become the candidates for the next. A row with nothing to
        // show leaves the list empty, so no part grows across it.
        std::swap(above, below);
    }
    return parts;
}

// Makes the key for resizes_. The corners stay in it, so each cut-out of a texture has its own
// count of size changes.
ScaledTextureCache::Key withoutSize(ScaledTextureCache::Key key) {
    key.width = 0;
    key.height = 0;
    return key;
}

} // namespace

// Corners are compared by their bytes to agree with KeyHash, which mixes their bits. A float
// comparison would call 0.0 and -0.0 equal although they hash differently, which an unordered_map
// does not allow.
bool ScaledTextureCache::Key::operator==(const Key& o) const {
    return texture == o.texture && width == o.width && height == o.height &&
           std::memcmp(corners, o.corners, sizeof corners) == 0;
}

std::size_t ScaledTextureCache::KeyHash::operator()(const Key& k) const {
    std::uint64_t h = k.texture * 0x9e3779b97f4a7c15ULL;
    const auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 0x100000001b3ULL; };
    for (float c : k.corners) {
        std::uint32_t bits;
        std::memcpy(&bits, &c, sizeof bits);
        mix(bits);
    }
    mix(static_cast<std::uint32_t>(k.width));
    mix(static_cast<std::uint32_t>(k.height));
    // Low bits of a product depend only on low bits of its factors, so the high bits are folded
    // down at the end.
    return static_cast<std::size_t>(h ^ (h >> 29));
}

ScaledTextureCache::ScaledTextureCache(SDL_Renderer* renderer, Uint32 format, Uint32 opaqueFormat)
    : renderer_(renderer), format_(format), opaqueFormat_(opaqueFormat != 0 ? opaqueFormat : format),
      layout_(layoutOf(format)) {}

// Nothing is dropped here. A smaller budget acts at the next endFrame, and the entry limit only on
// pictures not yet cached.
void ScaledTextureCache::setBudget(std::size_t byteBudget, std::size_t largestEntryBytes) {
    byteBudget_ = byteBudget;
    largestEntryBytes_ = largestEntryBytes;
}

ScaledTextureCache::Scaled ScaledTextureCache::find(const Key& key, SDL_Texture* source, SDL_Color tint) {
    auto it = entries_.find(key);
    if (it == entries_.end()) {
        const std::size_t bytes =
            static_cast<std::size_t>(key.width) * static_cast<std::size_t>(key.height) * 4;
        if (key.width <= 0 || key.height <= 0 || bytes > largestEntryBytes_) {
            return {};
        }
        const auto [found, fresh] = resizes_.try_emplace(withoutSize(key));
        Resizes& resizes = found->second;
        if (fresh || frame_ - resizes.since >= SETTLE_FRAMES) {
            resizes = {frame_, 0, key.width, key.height};
        }
        const bool withinAPixel =
            std::abs(key.width - resizes.width) <= 1 && std::abs(key.height - resizes.height) <= 1;
        if (resizes.count == 0 || !withinAPixel) {
            if (resizes.count >= NEW_SIZES_TO_SETTLE) {
                return {};
            }
            ++resizes.count;
        }
        Entry made;
        if (!make(key, source, made)) {
            return {};
        }
        made.bytes = bytes;
        bytes_ += bytes;
        it = entries_.emplace(key, std::move(made)).first;
    }
    Entry& entry = it->second;
    entry.lastDrawn = frame_;
    if (tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255) {
        return {entry.texture.get(), &entry.parts, true, entry.opaque};
    }
    SDL_Texture* texture = tinted(entry, key, tint);
    if (texture == nullptr) {
        return {};
    }
    return {texture, &entry.parts, tint.a == 255, entry.opaque};
}

SDL_Texture* ScaledTextureCache::tinted(Entry& entry, const Key& key, SDL_Color tint) {
    const auto same = [](SDL_Color a, SDL_Color b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    };
    if (entry.tinted != nullptr && same(entry.tint, tint)) {
        return entry.tinted.get();
    }
    if (entry.tinted == nullptr) {
        entry.tinted.reset(
            SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_STREAMING, key.width, key.height));
        if (entry.tinted == nullptr) {
            return nullptr;
        }
        bytes_ += entry.bytes;
        entry.bytes *= 2;
    }
    void* in = nullptr;
    void* out = nullptr;
    int inPitch = 0, outPitch = 0;
    if (SDL_LockTexture(entry.texture.get(), nullptr, &in, &inPitch) != 0) {
        return nullptr;
    }
    if (SDL_LockTexture(entry.tinted.get(), nullptr, &out, &outPitch) != 0) {
        SDL_UnlockTexture(entry.texture.get());
        return nullptr;
    }
    PictureScaler::tint({static_cast<std::uint8_t*>(in), key.width, key.height, inPitch, layout_},
                        {static_cast<std::uint8_t*>(out), key.width, key.height, outPitch, layout_}, tint.r,
                        tint.g, tint.b, tint.a);
    SDL_UnlockTexture(entry.tinted.get());
    SDL_UnlockTexture(entry.texture.get());
    entry.tint = tint;
    return entry.tinted.get();
}

bool ScaledTextureCache::make(const Key& key, SDL_Texture* source, Entry& entry) {
    int sourceWidth = 0, sourceHeight = 0;
    if (SDL_QueryTexture(source, nullptr, nullptr, &sourceWidth, &sourceHeight) != 0) {
        return false;
    }
    SdlOwned<SDL_Texture> texture{
        SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_STREAMING, key.width, key.height)};
    if (texture == nullptr) {
        return false;
    }
    void* in = nullptr;
    void* out = nullptr;
    int inPitch = 0, outPitch = 0;
    if (SDL_LockTexture(source, nullptr, &in, &inPitch) != 0) {
        return false;
    }
    if (SDL_LockTexture(texture.get(), nullptr, &out, &outPitch) != 0) {
        SDL_UnlockTexture(source);
        return false;
    }
    const PixelRows from{static_cast<std::uint8_t*>(in), sourceWidth, sourceHeight, inPitch, layout_};
    const PixelRows to{static_cast<std::uint8_t*>(out), key.width, key.height, outPitch, layout_};
    const PictureScaler::Corners corners{key.corners[0], key.corners[1], key.corners[2],
                                         key.corners[3], key.corners[4], key.corners[5]};
    PictureScaler::scale(from, corners, to);
    entry.parts = partsOf(to);
    std::size_t opaquePixels = 0;
    for (const Part& part : entry.parts) {
        opaquePixels +=
            part.opaque ? static_cast<std::size_t>(part.rect.w) * static_cast<std::size_t>(part.rect.h) : 0;
    }
    entry.opaque = opaquePixels == static_cast<std::size_t>(key.width) * static_cast<std::size_t>(key.height);
    SDL_UnlockTexture(source);
    if (entry.opaque && opaqueFormat_ != format_) {
        // The same bytes: the frame's unused byte takes the alpha, 255 everywhere, so tinting still reads it.
        void* plainPixels = nullptr;
        int plainPitch = 0;
        SdlOwned<SDL_Texture> plain{
            SDL_CreateTexture(renderer_, opaqueFormat_, SDL_TEXTUREACCESS_STREAMING, key.width, key.height)};
        if (plain != nullptr && SDL_LockTexture(plain.get(), nullptr, &plainPixels, &plainPitch) == 0) {
            for (int y = 0; y < key.height; ++y) {
                std::memcpy(static_cast<std::uint8_t*>(plainPixels) +
                                static_cast<std::size_t>(y) * plainPitch,
                            static_cast<const std::uint8_t*>(out) + static_cast<std::size_t>(y) * outPitch,
                            static_cast<std::size_t>(key.width) * 4);
            }
            SDL_UnlockTexture(plain.get());
            SDL_UnlockTexture(texture.get());
            texture.reset();
            entry.texture = std::move(plain);
            return true;
        }
    }
    SDL_UnlockTexture(texture.get());
    entry.texture = std::move(texture);
    return true;
}

void ScaledTextureCache::drop(std::unordered_map<Key, Entry, KeyHash>::iterator it) {
    bytes_ -= it->second.bytes;
    entries_.erase(it);
}

// Taken by value so that it can be sorted for the binary search. Every size and cut-out of a
// listed texture goes, with its record of size changes.
void ScaledTextureCache::forget(std::vector<std::uint64_t> textures) {
    if (textures.empty()) {
        return;
    }
    std::sort(textures.begin(), textures.end());
    const auto gone = [&](const Key& key) {
        return std::binary_search(textures.begin(), textures.end(), key.texture);
    };
    for (auto it = entries_.begin(); it != entries_.end();) {
        auto next = std::next(it);
        if (gone(it->first)) {
            drop(it);
        }
        it = next;
    }
    std::erase_if(resizes_, [&](const auto& r) { return gone(r.first); });
}

void ScaledTextureCache::endFrame() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        auto next = std::next(it);
        // An entry last drawn in frame 10 is still kept at the end of frame 130 and goes at the
        // end of frame 131.
        if (frame_ - it->second.lastDrawn > KEEP_FRAMES) {
            drop(it);
        }
        it = next;
    }
    if (bytes_ > byteBudget_) {
        // The least recently drawn first; what this frame drew stays.
        std::vector<std::pair<std::uint64_t, Key>> byAge;
        for (const auto& [key, entry] : entries_) {
            if (entry.lastDrawn != frame_) {
                byAge.emplace_back(entry.lastDrawn, key);
            }
        }
        std::sort(byAge.begin(), byAge.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [age, key] : byAge) {
            if (bytes_ <= byteBudget_) {
                break;
            }
            drop(entries_.find(key));
        }
    }
    // find restarts a record once it is SETTLE_FRAMES old, so removing these much older ones
    // changes no decision and only frees memory.
    std::erase_if(resizes_, [this](const auto& r) { return frame_ - r.second.since > KEEP_FRAMES; });
    // Comes last, since the checks above compare against the frame just drawn.
    ++frame_;
}

} // namespace engine
