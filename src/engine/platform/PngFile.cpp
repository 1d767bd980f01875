#include "engine/platform/PngFile.h"

#include "engine/platform/SmallFile.h"
#include "engine/render/SdlHandles.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

namespace {

// An SDL stream that appends everything written to it to a byte buffer.
SDL_RWops* bufferStream(std::vector<std::uint8_t>& bytes) {
    SDL_RWops* stream = SDL_AllocRW();
    if (stream == nullptr) {
        return nullptr;
    }
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->hidden.unknown.data1 = &bytes;
    stream->size = [](SDL_RWops*) -> Sint64 { return -1; };
    stream->seek = [](SDL_RWops*, Sint64, int) -> Sint64 { return -1; };
    stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    stream->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        auto& out = *static_cast<std::vector<std::uint8_t>*>(self->hidden.unknown.data1);
        const auto* first = static_cast<const std::uint8_t*>(data);
        out.insert(out.end(), first, first + size * count);
        return count;
    };
    stream->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return stream;
}

bool failWith(const std::string& why) {
    SDL_SetError("%s", why.c_str());
    return false;
}

} // namespace

bool savePng(const Bitmap& bitmap, const std::string& path) {
    // The picture is encoded in memory and replaces the file whole (SmallFile::replace): a full disk leaves
    // the old file (or none), never a cut-off one.
    SdlOwned<SDL_Surface> surface{
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(bitmap.pixels.data()), bitmap.width,
                                           bitmap.height, 32, bitmap.width * 4, SDL_PIXELFORMAT_RGBA32)};
    if (surface == nullptr) {
        return false;
    }
    std::vector<std::uint8_t> bytes;
    SDL_RWops* stream = bufferStream(bytes); // closed by the encoder, whether it succeeds or not
    const bool encoded = stream != nullptr && IMG_SavePNG_RW(surface.get(), stream, 1) == 0;
    surface.reset();
    if (!encoded || bytes.empty()) {
        return false;
    }

    std::string error;
    if (!SmallFile::replace(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                            error)) {
        return failWith(path + ": " + error);
    }
    return true;
}

} // namespace engine
