#include "engine/platform/PictureCacheEntry.h"

#include <zstd.h>
#include <zstd_errors.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

namespace engine {

namespace {

constexpr std::uint8_t MAGIC[8] = {'T', 'N', 'P', 'I', 'C', 'T', 'U', 'R'};

// murmur3's finaliser: every bit of the input reaches every bit of the output.
std::uint64_t finalMix(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    return h;
}

std::uint64_t load64(const std::uint8_t* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

void put64(std::vector<std::uint8_t>& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) {
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}

std::uint64_t get64(const std::uint8_t* p) {
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i) {
        v = v << 8 | p[i];
    }
    return v;
}

std::uint32_t get32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint64_t hashOf(std::span<const std::uint8_t> bytes) {
    std::uint64_t h[2];
    contentHash(bytes, h);
    return h[0];
}

// Where the fields of the header lie, after the key's bytes.
struct HeaderPlace {
    static constexpr std::size_t MAGIC_AT = 0;
    static constexpr std::size_t VERSION_AT = 8;
    static constexpr std::size_t HEADER_SIZE_AT = 12;
    static constexpr std::size_t KEY_AT = 16;
    static constexpr std::size_t KEY_BYTES = 88;
    static constexpr std::size_t PIXEL_BYTES_AT = KEY_AT + KEY_BYTES;
    static constexpr std::size_t PACKED_BYTES_AT = PIXEL_BYTES_AT + 8;
    static constexpr std::size_t CHECKSUM_AT = PACKED_BYTES_AT + 8;
};
static_assert(HeaderPlace::CHECKSUM_AT + 8 == PictureCacheEntry::HEADER_BYTES);

std::size_t pixelBytesOf(const PixelRows& rows) {
    return static_cast<std::size_t>(std::max(0, rows.width)) *
           static_cast<std::size_t>(std::max(0, rows.height)) * 4;
}

bool contiguous(const PixelRows& rows) {
    return rows.pitch == rows.width * 4;
}

} // namespace

void contentHash(std::span<const std::uint8_t> bytes, std::uint64_t (&hash)[2]) {
    // Two lanes, each a multiply-and-rotate of 8 bytes at a time with its own seed and multiplier, finished
    // with the length and murmur3's finaliser.
    std::uint64_t a = 0x9e3779b97f4a7c15ULL, b = 0xc2b2ae3d27d4eb4fULL;
    const std::uint8_t* p = bytes.data();
    std::size_t left = bytes.size();
    for (; left >= 8; p += 8, left -= 8) {
        const std::uint64_t v = load64(p);
        a = std::rotl((a ^ v) * 0x87c37b91114253d5ULL, 31);
        b = std::rotl((b + v) * 0x4cf5ad432745937fULL, 29);
    }
    std::uint64_t tail = 0;
    for (std::size_t i = 0; i < left; ++i) {
        tail |= static_cast<std::uint64_t>(p[i]) << (8 * i);
    }
    a = std::rotl((a ^ tail) * 0x87c37b91114253d5ULL, 31);
    b = std::rotl((b + tail) * 0x4cf5ad432745937fULL, 29);
    const std::uint64_t length = bytes.size();
    hash[0] = finalMix(a ^ length ^ finalMix(b));
    hash[1] = finalMix(b + length + hash[0]);
}

PictureKey PictureKey::of(const AsyncSvgRasterizer::Picture& picture, std::uint64_t drawerHash) {
    PictureKey key;
    contentHash(picture.svg, key.svgHash);
    key.svgBytes = picture.svg.size();
    key.docWidth = picture.docWidth;
    key.docHeight = picture.docHeight;
    key.scale = picture.scale;
    key.offsetX = picture.offsetX;
    key.offsetY = picture.offsetY;
    key.width = picture.into.width;
    key.height = picture.into.height;
    key.layout = picture.into.layout;
    key.drawerHash = drawerHash;
    return key;
}

std::uint64_t PictureKey::drawerHashOf(std::string_view drawer) {
    return hashOf({reinterpret_cast<const std::uint8_t*>(drawer.data()), drawer.size()});
}

std::vector<std::uint8_t> PictureKey::bytes() const {
    std::vector<std::uint8_t> out;
    out.reserve(HeaderPlace::KEY_BYTES);
    put64(out, svgHash[0]);
    put64(out, svgHash[1]);
    put64(out, svgBytes);
    for (const double d : {docWidth, docHeight, scale, offsetX, offsetY}) {
        put64(out, std::bit_cast<std::uint64_t>(d));
    }
    put32(out, static_cast<std::uint32_t>(width));
    put32(out, static_cast<std::uint32_t>(height));
    for (const int shift : {layout.rShift, layout.gShift, layout.bShift, layout.aShift}) {
        out.push_back(static_cast<std::uint8_t>(shift));
    }
    put32(out, 0);
    put64(out, drawerHash);
    return out;
}

std::string PictureKey::fileName() const {
    std::vector<std::uint8_t> named = bytes();
    put32(named, PictureCacheEntry::FORMAT_VERSION);
    std::uint64_t h[2];
    contentHash(named, h);
    static const char* HEX = "0123456789abcdef";
    std::string name;
    for (const std::uint64_t half : h) {
        for (int shift = 60; shift >= 0; shift -= 4) {
            name.push_back(HEX[(half >> shift) & 0xf]);
        }
    }
    return name + ".pic";
}

const char* PictureCacheEntry::describe(Reading reading) {
    switch (reading) {
    case Reading::Unpacked:
        return "read";
    case Reading::CutOff:
        return "cut off";
    case Reading::Damaged:
        return "damaged";
    case Reading::Foreign:
        return "of another picture or format";
    case Reading::Oversized:
        return "too large";
    }
    return "unreadable";
}

PictureCacheEntry::PictureCacheEntry() : packer_(ZSTD_createCCtx()), unpacker_(ZSTD_createDCtx()) {
    if (packer_ == nullptr || unpacker_ == nullptr) {
        ZSTD_freeCCtx(packer_);
        ZSTD_freeDCtx(unpacker_);
        throw std::bad_alloc();
    }
    ZSTD_CCtx_setParameter(packer_, ZSTD_c_compressionLevel, COMPRESSION_LEVEL);
    ZSTD_CCtx_setParameter(packer_, ZSTD_c_checksumFlag, 1);
    ZSTD_CCtx_setParameter(packer_, ZSTD_c_contentSizeFlag, 1);
}

PictureCacheEntry::~PictureCacheEntry() {
    ZSTD_freeCCtx(packer_);
    ZSTD_freeDCtx(unpacker_);
}

std::span<std::uint8_t> PictureCacheEntry::readBuffer() {
    if (!buffer_) {
        buffer_ = std::make_unique_for_overwrite<std::uint8_t[]>(MAX_FILE_BYTES);
    }
    return {buffer_.get(), MAX_FILE_BYTES};
}

std::vector<std::uint8_t> PictureCacheEntry::pack(const PictureKey& key, const PixelRows& pixels) {
    const std::span<std::uint8_t> buffer = readBuffer();
    const std::size_t pixelBytes = pixelBytesOf(pixels);
    ZSTD_CCtx_reset(packer_, ZSTD_reset_session_only);
    ZSTD_outBuffer out{buffer.data() + HEADER_BYTES, buffer.size() - HEADER_BYTES, 0};
    if (contiguous(pixels)) {
        const std::size_t packed = ZSTD_compress2(packer_, out.dst, out.size, pixels.pixels, pixelBytes);
        if (ZSTD_isError(packed)) {
            return {}; // larger than an entry may be
        }
        out.pos = packed;
    } else {
        // Rows apart in memory: handed over one at a time, the frame still naming the whole size.
        ZSTD_CCtx_setPledgedSrcSize(packer_, pixelBytes);
        const std::size_t rowBytes = static_cast<std::size_t>(pixels.width) * 4;
        for (int y = 0; y < pixels.height; ++y) {
            ZSTD_inBuffer in{pixels.pixels +
                                 static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels.pitch),
                             rowBytes, 0};
            const ZSTD_EndDirective mode = y + 1 == pixels.height ? ZSTD_e_end : ZSTD_e_continue;
            for (;;) {
                const std::size_t left = ZSTD_compressStream2(packer_, &out, &in, mode);
                if (ZSTD_isError(left) || (out.pos == out.size && (left != 0 || in.pos < in.size))) {
                    return {};
                }
                if (mode == ZSTD_e_end ? left == 0 : in.pos == in.size) {
                    break;
                }
            }
        }
    }
    std::vector<std::uint8_t> header;
    header.reserve(HEADER_BYTES);
    header.insert(header.end(), std::begin(MAGIC), std::end(MAGIC));
    put32(header, FORMAT_VERSION);
    put32(header, HEADER_BYTES);
    const std::vector<std::uint8_t> keyBytes = key.bytes();
    header.insert(header.end(), keyBytes.begin(), keyBytes.end());
    put64(header, pixelBytes);
    put64(header, out.pos);
    put64(header, hashOf(header));
    std::memcpy(buffer.data(), header.data(), HEADER_BYTES);
    return std::vector<std::uint8_t>(buffer.data(), buffer.data() + HEADER_BYTES + out.pos);
}

PictureCacheEntry::Reading
PictureCacheEntry::unpack(const PictureKey& key, std::span<const std::uint8_t> file, const PixelRows& into) {
    using P = HeaderPlace;
    if (file.size() > MAX_FILE_BYTES) {
        return Reading::Oversized;
    }
    if (file.size() < HEADER_BYTES) {
        // Too short to say whose it is: a file that stops inside its header, or no entry at all.
        return file.size() >= P::KEY_AT && std::equal(std::begin(MAGIC), std::end(MAGIC), file.begin())
                   ? Reading::CutOff
                   : Reading::Foreign;
    }
    const std::uint8_t* h = file.data();
    if (!std::equal(std::begin(MAGIC), std::end(MAGIC), h + P::MAGIC_AT) ||
        get32(h + P::VERSION_AT) != FORMAT_VERSION || get32(h + P::HEADER_SIZE_AT) != HEADER_BYTES) {
        return Reading::Foreign;
    }
    if (get64(h + P::CHECKSUM_AT) != hashOf(file.first(P::CHECKSUM_AT))) {
        return Reading::Damaged;
    }
    const std::vector<std::uint8_t> keyBytes = key.bytes();
    if (!std::equal(keyBytes.begin(), keyBytes.end(), h + P::KEY_AT)) {
        return Reading::Foreign;
    }
    const std::size_t pixelBytes = pixelBytesOf(into);
    const std::uint64_t packedBytes = get64(h + P::PACKED_BYTES_AT);
    if (get64(h + P::PIXEL_BYTES_AT) != pixelBytes || into.width != key.width || into.height != key.height) {
        return Reading::Foreign;
    }
    if (packedBytes > MAX_FILE_BYTES - HEADER_BYTES) {
        return Reading::Oversized;
    }
    if (file.size() - HEADER_BYTES < packedBytes) {
        return Reading::CutOff;
    }
    if (file.size() - HEADER_BYTES > packedBytes) {
        return Reading::Oversized;
    }
    const std::span<const std::uint8_t> packed = file.subspan(HEADER_BYTES);
    // A frame that does not carry the pixels' checksum, or names another size, is none of ours (RFC 8878: the
    // magic number, then the frame header's descriptor, whose bit 2 says a checksum of the content follows).
    constexpr std::uint32_t ZSTD_FRAME_MAGIC = 0xFD2FB528;
    if (packed.size() < 5 || get32(packed.data()) != ZSTD_FRAME_MAGIC || (packed[4] & 0x04) == 0 ||
        ZSTD_getFrameContentSize(packed.data(), packed.size()) != pixelBytes) {
        return Reading::Damaged;
    }
    const auto failure = [](std::size_t result) {
        return ZSTD_getErrorCode(result) == ZSTD_error_srcSize_wrong ? Reading::CutOff : Reading::Damaged;
    };
    ZSTD_DCtx_reset(unpacker_, ZSTD_reset_session_only);
    if (contiguous(into)) {
        const std::size_t n =
            ZSTD_decompressDCtx(unpacker_, into.pixels, pixelBytes, packed.data(), packed.size());
        if (ZSTD_isError(n)) {
            return failure(n);
        }
        return n == pixelBytes ? Reading::Unpacked : Reading::Damaged;
    }
    ZSTD_inBuffer in{packed.data(), packed.size(), 0};
    const std::size_t rowBytes = static_cast<std::size_t>(into.width) * 4;
    std::size_t last = 1;
    for (int y = 0; y < into.height; ++y) {
        ZSTD_outBuffer out{into.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(into.pitch),
                           rowBytes, 0};
        while (out.pos < out.size) {
            const std::size_t before = in.pos;
            last = ZSTD_decompressStream(unpacker_, &out, &in);
            if (ZSTD_isError(last)) {
                return failure(last);
            }
            if (out.pos < out.size && in.pos == before && in.pos == in.size) {
                return Reading::CutOff;
            }
        }
    }
    // The frame's end, with its checksum, follows the last row.
    while (last != 0) {
        std::uint8_t none = 0;
        ZSTD_outBuffer out{&none, 0, 0};
        const std::size_t before = in.pos;
        last = ZSTD_decompressStream(unpacker_, &out, &in);
        if (ZSTD_isError(last)) {
            return failure(last);
        }
        if (last != 0 && in.pos == before) {
            return Reading::CutOff;
        }
    }
    return in.pos == in.size ? Reading::Unpacked : Reading::Damaged;
}

} // namespace engine
