#pragma once

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// A bitmap font in the BMFont XML format: one atlas page and the metrics of each glyph, in atlas pixels.
// The font's size is the height of one line in atlas pixels; a label of size S draws it at S ÷ size().
class BitmapFont {
public:
    struct Glyph {
        char32_t id = 0;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        int xOffset = 0;
        int yOffset = 0;
        int xAdvance = 0;
    };

    // Reads the description; the texture is its atlas page. Throws std::runtime_error when the XML is not
    // a single-page BMFont description.
    BitmapFont(std::span<const std::uint8_t> xml, std::shared_ptr<Texture> texture);
    // Decodes the atlas PNG, uploads it through the renderer and reads the description.
    static std::shared_ptr<BitmapFont> load(std::span<const std::uint8_t> xml,
                                            std::span<const std::uint8_t> png, Renderer& renderer);
    // Uploads an atlas already decoded and reads the description; throws std::runtime_error when the atlas
    // is not the size the description says.
    static std::shared_ptr<BitmapFont> fromAtlas(std::span<const std::uint8_t> xml, const Bitmap& atlas,
                                                 Renderer& renderer);
    // Decodes a PNG file held in memory; throws std::runtime_error when it cannot. Safe on any thread,
    // several at a time (the atlases of a theme are decoded side by side).
    static Bitmap decodePng(std::span<const std::uint8_t> png);

    const std::string& name() const { return name_; }
    int size() const { return size_; }
    int lineHeight() const { return lineHeight_; }
    int base() const { return base_; }
    int atlasWidth() const { return atlasWidth_; }
    int atlasHeight() const { return atlasHeight_; }
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    // The glyph of a code point, or none.
    const Glyph* glyph(char32_t id) const;
    // Extra advance between two glyphs (usually negative or zero).
    int kerning(char32_t first, char32_t second) const;

private:
    std::string name_;
    int size_ = 0;
    int lineHeight_ = 0;
    int base_ = 0;
    int atlasWidth_ = 0;
    int atlasHeight_ = 0;
    std::shared_ptr<Texture> texture_;
    std::vector<Glyph> ascii_; // indexed by code point below 128; id 0 marks a missing glyph
    std::unordered_map<char32_t, Glyph> others_;
    std::unordered_map<std::uint64_t, int> kernings_;
};

} // namespace engine
