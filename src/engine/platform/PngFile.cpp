#include "engine/platform/PngFile.h"

#include "engine/render/SdlHandles.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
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
    // The picture is encoded in memory, written whole to a temporary file beside the target, and renamed into
    // place only once every step worked: a full disk leaves the old file (or none), never a cut-off one.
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

    const std::string temporary = path + ".writing";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        return failWith(temporary + ": " + std::strerror(errno));
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    const int writeError = errno;
    const bool flushed = written && std::fflush(file) == 0;
    const int flushError = errno;
    const bool closed = std::fclose(file) == 0;
    const int closeError = errno;
    if (!written || !flushed || !closed) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        const int error = !written ? writeError : !flushed ? flushError : closeError;
        return failWith(temporary + ": " + std::strerror(error));
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return failWith(path + ": " + ec.message());
    }
    return true;
}

} // namespace engine
