#include "engine/text/BitmapFont.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/text/FixtureFont.h"
#include "fonts/GameFonts.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace engine;

namespace {

TEST(BitmapFont, ReadsMetricsGlyphsAndKerning) {
    const auto font = texttest::fixtureFont();
    EXPECT_EQ(font->name(), "Fixture");
    EXPECT_EQ(font->size(), 20);
    EXPECT_EQ(font->lineHeight(), 20);
    EXPECT_EQ(font->base(), 16);
    EXPECT_EQ(font->atlasWidth(), 200);
    EXPECT_EQ(font->atlasHeight(), 100);
    // Letter n of the fixture sits at x = 10 n, so "c" (n = 2) starts at 20.
    const BitmapFont::Glyph* c = font->glyph(U'c');
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->x, 20);
    EXPECT_EQ(c->width, 8);
    EXPECT_EQ(c->xOffset, 1);
    EXPECT_EQ(c->xAdvance, 10);
    // A missing character gives null, not the "?" glyph, although the fixture has one. Choosing a
    // replacement is left to the code that lays out text.
    EXPECT_EQ(font->glyph(U'Q'), nullptr);
    EXPECT_EQ(font->glyph(0), nullptr);
    EXPECT_EQ(font->glyph(U'é'), nullptr);
    // Kerning depends on the order of the pair: the fixture lists only "a" before "v", and a pair
    // that is not listed gives 0.
    EXPECT_EQ(font->kerning(U'a', U'v'), -2);
    EXPECT_EQ(font->kerning(U'v', U'a'), 0);
}

TEST(BitmapFont, RejectsWhatIsNotASinglePageDescription) {
    // The last three entries spoil <common> in different ways: two pages, no lineHeight, and a
    // lineHeight of 0.
    const std::string cases[] = {
        "not xml at all <",
        "<font><info face=\"x\" size=\"10\"/></font>", // no <common>
        "<font><info face=\"x\" size=\"10\"/><common lineHeight=\"10\" base=\"8\" scaleW=\"64\" "
        "scaleH=\"64\" "
        "pages=\"2\"/></font>",
        "<font><info face=\"x\" size=\"10\"/><common base=\"8\" scaleW=\"64\" scaleH=\"64\"/></font>",
        "<font><info face=\"x\" size=\"10\"/><common lineHeight=\"0\" base=\"8\" scaleW=\"64\" "
        "scaleH=\"64\"/>"
        "</font>",
    };
    for (const std::string& xml : cases) {
        // bytes() only views the string, so xml has to outlive the constructor call, as it does
        // here.
        EXPECT_THROW(BitmapFont(texttest::bytes(xml), nullptr), std::runtime_error) << xml;
    }
}

// The baked fonts: every printable ASCII character has a glyph inside the atlas, the atlas PNG has the size
// its description gives, and the line is as high as the font's size.
TEST(BitmapFont, BakedFontsCoverPrintableAsciiWithinTheirAtlas) {
    struct Baked {
        const char* name;
        std::span<const std::uint8_t> xml, png;
    };
    const Baked fonts[] = {
        {"GameText", game::fonts::GameTextFontXml, game::fonts::GameTextFontTexture},
        {"normalDmgFont", game::fonts::NormalDmgFontXml, game::fonts::NormalDmgFontTexture},
        {"critDmgFont", game::fonts::CritDmgFontXml, game::fonts::CritDmgFontTexture},
        {"poisonDmgFont", game::fonts::PoisonDmgFontXml, game::fonts::PoisonDmgFontTexture},
        {"seedsFont", game::fonts::SeedsFontXml, game::fonts::SeedsFontTexture},
        {"fireballFont", game::fonts::FireballFontXml, game::fonts::FireballFontTexture},
    };
    RecordingRenderer renderer;
    for (const Baked& b : fonts) {
        const auto font = BitmapFont::load(b.xml, b.png, renderer);
        EXPECT_EQ(font->name(), b.name);
        // The size is the em; a line (with outline and shadow) is a little higher.
        EXPECT_LT(font->size(), font->lineHeight()) << b.name;
        EXPECT_GT(font->size() * 1.6, font->lineHeight()) << b.name;
        ASSERT_TRUE(font->texture());
        EXPECT_EQ(font->texture()->width(), font->atlasWidth());
        for (char32_t c = 32; c <= 126; ++c) {
            const BitmapFont::Glyph* g = font->glyph(c);
            ASSERT_NE(g, nullptr) << b.name << " lacks " << static_cast<int>(c);
            EXPECT_GT(g->xAdvance, 0) << b.name << " " << static_cast<int>(c);
            EXPECT_LE(g->x + g->width, font->atlasWidth());
            EXPECT_LE(g->y + g->height, font->atlasHeight());
            // Lines may be packed closer than the drawn glyphs are high (GameText): outlines and shadows then
            // reach a little into the neighbouring lines, never more than an eighth of a line.
            const int overlap = font->lineHeight() / 8;
            EXPECT_GE(g->yOffset, -overlap) << b.name << " " << static_cast<int>(c);
            EXPECT_LE(g->yOffset + g->height, font->lineHeight() + overlap)
                << b.name << " " << static_cast<int>(c);
            if (c != U' ') {
                EXPECT_GT(g->width * g->height, 0) << b.name << " draws nothing for " << static_cast<int>(c);
            }
        }
    }
    EXPECT_EQ(renderer.texturesCreated(), 6);
}

TEST(BitmapFont, BakedAtlasPixelsAreOpaqueOnlyWhereGlyphsAre) {
    // The pixels come from decoding the PNG directly; the font loaded below only supplies the
    // rectangle of the "H".
    const Bitmap atlas = BitmapFont::decodePng(game::fonts::GameTextFontTexture);
    RecordingRenderer renderer;
    const auto font =
        BitmapFont::load(game::fonts::GameTextFontXml, game::fonts::GameTextFontTexture, renderer);
    const BitmapFont::Glyph* h = font->glyph(U'H');
    ASSERT_NE(h, nullptr);
    // Pixels are four bytes each, row by row without padding, with alpha last. In an atlas 100
    // wide, the alpha of (3, 2) is at (2 * 100 + 3) * 4 + 3 = 815.
    const auto alphaAt = [&](int x, int y) {
        return atlas.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(atlas.width) +
                             static_cast<std::size_t>(x)) *
                                4 +
                            3];
    };
    // The glyph is a light fill inside a dark outline.
    int opaque = 0, light = 0, dark = 0;
    for (int y = h->y; y < h->y + h->height; ++y) {
        for (int x = h->x; x < h->x + h->width; ++x) {
            // Partly transparent pixels are skipped, so soft edges count neither as fill nor as
            // outline.
            if (alphaAt(x, y) == 255) {
                const std::uint8_t* p =
                    &atlas.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(atlas.width) +
                                   static_cast<std::size_t>(x)) *
                                  4];
                // Weighted brightness from 0 to 255 with green counting most: white gives 255,
                // pure green 1530 / 10 = 153.
                const int luma = (p[0] * 3 + p[1] * 6 + p[2]) / 10;
                ++opaque;
                light += luma > 200 ? 1 : 0;
                dark += luma < 60 ? 1 : 0;
            }
        }
    }
    // For a rectangle of 20 by 30, more than 200 pixels must be opaque. If 300 are, more than 60
    // must be light and more than 60 dark; those from 60 to 200 count as neither.
    EXPECT_GT(opaque, h->width * h->height / 3);
    EXPECT_GT(light, opaque / 5);
    EXPECT_GT(dark, opaque / 5);
    // This reads one pixel up and left of the rectangle, so it relies on the "H" not touching the
    // top or left edge of the atlas.
    EXPECT_EQ(alphaAt(h->x - 1, h->y - 1), 0); // the padding around a glyph stays clear
    EXPECT_THROW(BitmapFont::decodePng(game::fonts::GameTextFontXml), std::runtime_error);
}

} // namespace
