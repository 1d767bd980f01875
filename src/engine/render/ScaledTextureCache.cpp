#include "engine/render/ScaledTextureCache.h"

#include "engine/render/PictureScaler.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace engine {

namespace {

PixelLayout layoutOf(Uint32 format) {
    PixelLayout layout;
    if (SDL_PixelFormat* f = SDL_AllocFormat(format)) {
        layout = {f->Rshift, f->Gshift, f->Bshift, f->Ashift};
        SDL_FreeFormat(f);
    }
    return layout;
}

ScaledTextureCache::Key withoutSize(ScaledTextureCache::Key key) {
    key.width = 0;
    key.height = 0;
    return key;
}

} // namespace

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
    return static_cast<std::size_t>(h ^ (h >> 29));
}

ScaledTextureCache::ScaledTextureCache(SDL_Renderer* renderer, Uint32 format)
    : renderer_(renderer), format_(format) {}

ScaledTextureCache::~ScaledTextureCache() {
    for (auto& [key, entry] : entries_) {
        SDL_DestroyTexture(entry.scaled.texture);
    }
}

void ScaledTextureCache::setBudget(std::size_t byteBudget, std::size_t largestEntryBytes) {
    byteBudget_ = byteBudget;
    largestEntryBytes_ = largestEntryBytes;
}

const ScaledTextureCache::Scaled* ScaledTextureCache::find(const Key& key, SDL_Texture* source, bool always) {
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastDrawn = frame_;
        return &it->second.scaled;
    }
    const std::size_t bytes = static_cast<std::size_t>(key.width) * static_cast<std::size_t>(key.height) * 4;
    if (key.width <= 0 || key.height <= 0 || bytes > largestEntryBytes_) {
        return nullptr;
    }
    Resizes& resizes = resizes_[withoutSize(key)];
    if (frame_ - resizes.since >= SETTLE_FRAMES) {
        resizes = {frame_, 0};
    }
    if (!always && resizes.count >= NEW_SIZES_TO_SETTLE) {
        return nullptr;
    }
    ++resizes.count;
    const Scaled scaled = make(key, source);
    if (scaled.texture == nullptr) {
        return nullptr;
    }
    Entry& entry = entries_[key];
    entry = {scaled, bytes, frame_};
    bytes_ += bytes;
    return &entry.scaled;
}

ScaledTextureCache::Scaled ScaledTextureCache::make(const Key& key, SDL_Texture* source) {
    int sourceWidth = 0, sourceHeight = 0;
    if (SDL_QueryTexture(source, nullptr, nullptr, &sourceWidth, &sourceHeight) != 0) {
        return {};
    }
    SDL_Texture* texture =
        SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_STREAMING, key.width, key.height);
    if (texture == nullptr) {
        return {};
    }
    void* in = nullptr;
    void* out = nullptr;
    int inPitch = 0, outPitch = 0;
    if (SDL_LockTexture(source, nullptr, &in, &inPitch) != 0) {
        SDL_DestroyTexture(texture);
        return {};
    }
    if (SDL_LockTexture(texture, nullptr, &out, &outPitch) != 0) {
        SDL_UnlockTexture(source);
        SDL_DestroyTexture(texture);
        return {};
    }
    const PixelLayout layout = layoutOf(format_);
    const PixelRows from{static_cast<std::uint8_t*>(in), sourceWidth, sourceHeight, inPitch, layout};
    const PixelRows to{static_cast<std::uint8_t*>(out), key.width, key.height, outPitch, layout};
    const PictureScaler::Corners corners{key.corners[0], key.corners[1], key.corners[2],
                                         key.corners[3], key.corners[4], key.corners[5]};
    const bool opaque = PictureScaler::scale(from, corners, to);
    SDL_UnlockTexture(texture);
    SDL_UnlockTexture(source);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return {texture, opaque};
}

void ScaledTextureCache::drop(std::unordered_map<Key, Entry, KeyHash>::iterator it) {
    SDL_DestroyTexture(it->second.scaled.texture);
    bytes_ -= it->second.bytes;
    entries_.erase(it);
}

void ScaledTextureCache::endFrame() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        auto next = std::next(it);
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
    std::erase_if(resizes_, [this](const auto& r) { return frame_ - r.second.since > KEEP_FRAMES; });
    ++frame_;
}

} // namespace engine
