#pragma once

#include "engine/platform/AsyncSvgRasterizer.h"
#include "engine/render/PictureScaler.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct ZSTD_CCtx_s;
struct ZSTD_DCtx_s;

namespace engine {

// Everything a drawn picture's pixels follow from: the SVG document's bytes (by a content hash and their
// length), its size, the scale and the shift it is drawn at, the bitmap's size and pixel layout, and what
// drew it (the drawing libraries and their versions, as a hash). Two drawings with the same key give the same
// bytes.
struct PictureKey {
    std::uint64_t svgHash[2] = {0, 0};
    std::uint64_t svgBytes = 0;
    double docWidth = 0;
    double docHeight = 0;
    double scale = 0;
    double offsetX = 0;
    double offsetY = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    PixelLayout layout;
    std::uint64_t drawerHash = 0;

    // The key of a picture handed to a rasterizer whose drawing `drawerHash` names.
    static PictureKey of(const AsyncSvgRasterizer::Picture& picture, std::uint64_t drawerHash);
    // The hash of a drawer's description ("librsvg 2.54.7, cairo 1.16.0, ...").
    static std::uint64_t drawerHashOf(std::string_view drawer);
    // The name the key's entry is kept under in the cache folder: 32 hexadecimal digits and ".pic" (a hash of
    // the whole key and of the entries' format).
    std::string fileName() const;
    // The key's fields as they stand in an entry's header, one after the other (little-endian).
    std::vector<std::uint8_t> bytes() const;
};

// A 128-bit hash of bytes (two 64-bit halves), the same on every run and machine of one byte order. Not for
// defence against anyone: it tells apart the pictures a game ships and their versions.
void contentHash(std::span<const std::uint8_t> bytes, std::uint64_t (&hash)[2]);

// The file of one cached picture: a header naming its key and the sizes that follow, with a checksum of the
// header itself, then the pixels compressed by zstd in a frame that carries a checksum of the pixels. Reading
// checks all of it before the pixels count as drawn, so that a file cut off, damaged, of another picture or
// format, or larger than the entries are is turned down, and the picture is drawn afresh instead of shown
// wrong. One codec per thread: it keeps zstd's working memory and a buffer of the largest entry for reuse.
class PictureCacheEntry {
public:
    // Raised whenever the header, the compression or how the pixels are finished changes: entries of another
    // version are another format.
    static constexpr std::uint32_t FORMAT_VERSION = 1;
    static constexpr std::size_t HEADER_BYTES = 128;
    // No entry is larger than this; a picture whose pixels compress to more is drawn at every start.
    static constexpr std::size_t MAX_FILE_BYTES = std::size_t{4} << 20;
    // zstd's level: its fastest but one, a few percent larger than the next levels and the quickest to pack.
    static constexpr int COMPRESSION_LEVEL = 1;

    enum class Reading {
        Unpacked, // the pixels are in `into`, exactly as they were drawn
        CutOff,   // the file ends before the entry does
        Damaged,  // a checksum does not match, or the compressed pixels cannot be read
        Foreign,  // another format, or the entry of another picture
        Oversized // larger than an entry can be, or than its header says
    };
    // A few words for a diagnostic: "cut off", "damaged", ...
    static const char* describe(Reading reading);

    PictureCacheEntry();
    ~PictureCacheEntry();
    PictureCacheEntry(const PictureCacheEntry&) = delete;
    PictureCacheEntry& operator=(const PictureCacheEntry&) = delete;

    // The entry of `pixels` drawn for `key`, or nothing when it would be larger than MAX_FILE_BYTES.
    std::vector<std::uint8_t> pack(const PictureKey& key, const PixelRows& pixels);
    // Reads the entry `file` of `key` into `into` (of the key's size and layout). Anything but Unpacked may
    // leave any bytes in `into`.
    Reading unpack(const PictureKey& key, std::span<const std::uint8_t> file, const PixelRows& into);

    // A buffer of MAX_FILE_BYTES for reading an entry's file into, kept for the next one (its memory is taken
    // from the system only as far as it is written).
    std::span<std::uint8_t> readBuffer();

private:
    ZSTD_CCtx_s* packer_ = nullptr;
    ZSTD_DCtx_s* unpacker_ = nullptr;
    std::unique_ptr<std::uint8_t[]> buffer_; // MAX_FILE_BYTES, for packing and for reading files
};

} // namespace engine
