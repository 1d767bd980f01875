#include "engine/text/BitmapFont.h"

#include "engine/render/SdlHandles.h"

#include <SDL.h>
#include <SDL_image.h>
#include <pugixml.hpp>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace engine {

namespace {

// The first code point takes the upper 32 bits and the second the lower, so (65, 86) and (86, 65)
// are different keys. The constructor and kerning() must build their keys the same way.
std::uint64_t pairKey(char32_t first, char32_t second) {
    return (static_cast<std::uint64_t>(first) << 32) | static_cast<std::uint64_t>(second);
}

// Absence throws, while a value that is present but not a number reads as 0, as pugixml's as_int()
// does.
int requireInt(const pugi::xml_node& node, const char* attribute) {
    const pugi::xml_attribute a = node.attribute(attribute);
    if (!a) {
        throw std::runtime_error(std::string("BitmapFont: <") + node.name() + "> has no " + attribute);
    }
    return a.as_int();
}

} // namespace

// The 128 slots start as default glyphs with id 0, so a slot the XML does not fill reads as
// missing.
BitmapFont::BitmapFont(std::span<const std::uint8_t> xml, std::shared_ptr<Texture> texture)
    : texture_(std::move(texture)), ascii_(128) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        throw std::runtime_error(std::string("BitmapFont: not XML: ") + parsed.description());
    }
    const pugi::xml_node font = doc.child("font");
    const pugi::xml_node info = font.child("info");
    const pugi::xml_node common = font.child("common");
    // pugixml returns a null node for a child of a null node, so the lookups above need no checks
    // of their own.
    if (!font || !info || !common) {
        throw std::runtime_error("BitmapFont: not a BMFont description");
    }
    if (common.attribute("pages").as_int(1) != 1) {
        throw std::runtime_error("BitmapFont: only fonts with one page are supported");
    }
    name_ = info.attribute("face").as_string();
    lineHeight_ = requireInt(common, "lineHeight");
    // The sign is dropped, so -32 reads as 32. Without the attribute the line height stands in,
    // which is why that is read first.
    size_ = std::abs(info.attribute("size").as_int(lineHeight_));
    base_ = requireInt(common, "base");
    atlasWidth_ = requireInt(common, "scaleW");
    atlasHeight_ = requireInt(common, "scaleH");
    // The size and the atlas dimensions become divisors in text layout, so zero must not get past
    // this point.
    if (size_ <= 0 || lineHeight_ <= 0 || atlasWidth_ <= 0 || atlasHeight_ <= 0) {
        throw std::runtime_error("BitmapFont: size, line height and atlas size must be positive");
    }
    for (const pugi::xml_node c : font.child("chars").children("char")) {
        Glyph g;
        const int id = requireInt(c, "id");
        // Id 0 marks an empty slot and Unicode ends at 0x10ffff. Such entries are skipped before
        // their other attributes are required.
        if (id <= 0 || id > 0x10ffff) {
            continue;
        }
        g.id = static_cast<char32_t>(id);
        g.x = requireInt(c, "x");
        g.y = requireInt(c, "y");
        g.width = requireInt(c, "width");
        g.height = requireInt(c, "height");
        g.xOffset = c.attribute("xoffset").as_int();
        g.yOffset = c.attribute("yoffset").as_int();
        g.xAdvance = requireInt(c, "xadvance");
        // When an id appears twice, the later entry replaces the earlier one.
        if (g.id < ascii_.size()) {
            ascii_[g.id] = g;
        } else {
            others_[g.id] = g;
        }
    }
    for (const pugi::xml_node k : font.child("kernings").children("kerning")) {
        const int first = requireInt(k, "first"), second = requireInt(k, "second");
        if (first > 0 && second > 0) {
            kernings_[pairKey(static_cast<char32_t>(first), static_cast<char32_t>(second))] =
                requireInt(k, "amount");
        }
    }
}

Bitmap BitmapFont::decodePng(std::span<const std::uint8_t> png) {
    if (png.size() > static_cast<std::size_t>(INT_MAX)) {
        throw std::runtime_error("BitmapFont: the atlas file is too large");
    }
    // The PNG loader starts once, here, rather than in the first of several decodes at a time.
    static const bool pngLoaderStarted = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    if (!pngLoaderStarted) {
        throw std::runtime_error(std::string("BitmapFont: no PNG loader: ") + IMG_GetError());
    }
    SdlOwned<SDL_RWops> rw{SDL_RWFromConstMem(png.data(), static_cast<int>(png.size()))};
    if (rw == nullptr) {
        throw std::runtime_error(std::string("BitmapFont: ") + SDL_GetError());
    }
    SdlOwned<SDL_Surface> decoded{IMG_LoadPNG_RW(rw.get())};
    rw.reset();
    if (decoded == nullptr) {
        throw std::runtime_error(std::string("BitmapFont: cannot decode the atlas: ") + IMG_GetError());
    }
    const SdlOwned<SDL_Surface> rgba{SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_RGBA32, 0)};
    decoded.reset();
    if (rgba == nullptr) {
        throw std::runtime_error(std::string("BitmapFont: cannot convert the atlas: ") + SDL_GetError());
    }
    Bitmap bitmap(rgba->w, rgba->h);
    const std::size_t rowBytes = static_cast<std::size_t>(rgba->w) * 4;
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(bitmap.pixels.data() + static_cast<std::size_t>(y) * rowBytes,
                    static_cast<const std::uint8_t*>(rgba->pixels) +
                        static_cast<std::ptrdiff_t>(y) * rgba->pitch,
                    rowBytes);
    }
    return bitmap;
}

std::shared_ptr<BitmapFont> BitmapFont::load(std::span<const std::uint8_t> xml,
                                             std::span<const std::uint8_t> png, Renderer& renderer) {
    return fromAtlas(xml, decodePng(png), renderer);
}

std::shared_ptr<BitmapFont> BitmapFont::fromAtlas(std::span<const std::uint8_t> xml, const Bitmap& atlas,
                                                  Renderer& renderer) {
    auto font = std::make_shared<BitmapFont>(xml, renderer.createTexture(atlas));
    if (font->atlasWidth() != atlas.width || font->atlasHeight() != atlas.height) {
        throw std::runtime_error("BitmapFont: the atlas of " + font->name() +
                                 " is not the size its description says");
    }
    return font;
}

// The pointer leads into the font's own tables, so it must not outlive the font.
const BitmapFont::Glyph* BitmapFont::glyph(char32_t id) const {
    if (id < ascii_.size()) {
        const Glyph& g = ascii_[id];
        // An empty slot 0 has id 0 and would match itself, hence the separate test for 0.
        return id != 0 && g.id == id ? &g : nullptr;
    }
    const auto it = others_.find(id);
    return it == others_.end() ? nullptr : &it->second;
}

int BitmapFont::kerning(char32_t first, char32_t second) const {
    if (kernings_.empty()) {
        return 0;
    }
    const auto it = kernings_.find(pairKey(first, second));
    return it == kernings_.end() ? 0 : it->second;
}

} // namespace engine
