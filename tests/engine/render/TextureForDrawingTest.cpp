// Pictures drawn straight into a texture's memory, as the start-up's workers draw them: the pixels come out
// in the texture's own layout, and the texture shows what a texture made from the picture's bitmap shows.
#include "engine/platform/SvgRasterizer.h"
#include "engine/render/Bitmap.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/render/SdlRenderer.h"
#include "support/SoftwareScreen.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

// Premultiplied native 0xAARRGGBB words, as cairo leaves them: opaque, half covered, faint, and transparent
// pixels beside visible ones (to be bled) and away from them (to stay black).
const std::uint32_t PREMULTIPLIED[3][4] = {
    {0xff204080, 0x80102040, 0x00000000, 0x00000000},
    {0x10080402, 0x00000000, 0x00000000, 0x00000000},
    {0x00000000, 0x00000000, 0x00000000, 0xff00ff00},
};

TEST(StraightenAndBleed, EveryLayoutHoldsTheSameStraightPixels) {
    constexpr int W = 4, H = 3;
    engine::Bitmap reference(W, H);
    std::memcpy(reference.pixels.data(), PREMULTIPLIED, sizeof PREMULTIPLIED);
    reference.straightenAndBleed();

    struct Case {
        const char* name;
        engine::PixelLayout layout;
    };
    const Case cases[] = {
        {"R, G, B, A bytes", {0, 8, 16, 24}},
        {"0xAARRGGBB words (a window's frame)", {16, 8, 0, 24}},
        {"0xRRGGBBAA words", {24, 16, 8, 0}},
        {"0xBBGGRRAA words", {8, 16, 24, 0}},
    };
    for (const Case& c : cases) {
        // Rows with room to spare, as a texture's rows may have.
        constexpr int PITCH = W * 4 + 8;
        std::vector<std::uint8_t> memory(static_cast<std::size_t>(PITCH) * H, 0xee);
        for (int y = 0; y < H; ++y) {
            std::memcpy(memory.data() + static_cast<std::size_t>(y) * PITCH, PREMULTIPLIED[y], W * 4);
        }
        engine::straightenAndBleed({memory.data(), W, H, PITCH, c.layout});
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                std::uint32_t p;
                std::memcpy(&p, memory.data() + static_cast<std::size_t>(y) * PITCH + x * 4, 4);
                const std::uint8_t* want =
                    reference.pixels.data() + (static_cast<std::size_t>(y) * W + x) * 4;
                const int got[4] = {static_cast<int>((p >> c.layout.rShift) & 0xff),
                                    static_cast<int>((p >> c.layout.gShift) & 0xff),
                                    static_cast<int>((p >> c.layout.bShift) & 0xff),
                                    static_cast<int>((p >> c.layout.aShift) & 0xff)};
                for (int ch = 0; ch < 4; ++ch) {
                    EXPECT_EQ(got[ch], want[ch]) << c.name << " pixel " << x << "," << y << " channel " << ch;
                }
            }
            // What lies past the row's end is left alone.
            EXPECT_EQ(memory[static_cast<std::size_t>(y) * PITCH + W * 4], 0xee) << c.name;
        }
    }
    // The reference itself: straight colours, the transparent neighbours of visible pixels bled, alpha 0.
    const auto at = [&](int x, int y, int ch) {
        return static_cast<int>(reference.pixels[(static_cast<std::size_t>(y) * W + x) * 4 + ch]);
    };
    EXPECT_EQ(at(1, 0, 0), 0x20); // 0x10 × 255 ÷ 0x80, rounded
    EXPECT_EQ(at(1, 0, 3), 0x80);
    EXPECT_EQ(at(2, 0, 3), 0);
    EXPECT_NE(at(2, 0, 0) + at(2, 0, 1) + at(2, 0, 2), 0); // bled
    EXPECT_EQ(at(3, 0, 0) + at(3, 0, 1) + at(3, 0, 2), 0); // nothing visible around
}

TEST(StraightenAndBleed, StraightColoursPremultiplyBackToWhatWasDrawn) {
    // Every coverage a pixel can have, with every premultiplied value its colour can take, in one long row.
    std::vector<std::uint32_t> row;
    for (std::uint32_t a = 0; a < 256; ++a) {
        for (std::uint32_t c = 0; c <= a; ++c) {
            row.push_back(a << 24 | c << 16 | (a - c) << 8 | c / 2);
        }
    }
    std::vector<std::uint32_t> pixels = row;
    const int width = static_cast<int>(row.size());
    engine::straightenAndBleed(
        {reinterpret_cast<std::uint8_t*>(pixels.data()), width, 1, width * 4, {16, 8, 0, 24}});
    const auto premultiplied = [](std::uint32_t straight, std::uint32_t a) {
        return (straight * a + 127) / 255;
    };
    for (std::size_t i = 0; i < row.size(); ++i) {
        const std::uint32_t a = row[i] >> 24;
        ASSERT_EQ(pixels[i] >> 24, a) << i;
        if (a == 0) {
            continue; // transparent: bled or black, see below
        }
        for (const int shift : {16, 8, 0}) {
            ASSERT_EQ(premultiplied((pixels[i] >> shift) & 0xff, a), (row[i] >> shift) & 0xff)
                << "alpha " << a << " channel at " << shift;
        }
    }
}

TEST(StraightenAndBleed, BleedsBesideVisiblePixelsAnywhereInALongRow) {
    // Three rows of 40 transparent pixels with two opaque ones in the middle row, where a run of pixels
    // checked at a glance ends (15) and begins (32).
    constexpr int W = 40, H = 3;
    std::vector<std::uint32_t> pixels(W * H, 0);
    pixels[W + 15] = 0xff2040c0;
    pixels[W + 32] = 0xffc04020;
    engine::straightenAndBleed({reinterpret_cast<std::uint8_t*>(pixels.data()), W, H, W * 4, {16, 8, 0, 24}});
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const std::uint32_t p = pixels[static_cast<std::size_t>(y) * W + x];
            const bool visible = y == 1 && (x == 15 || x == 32);
            const bool beside = std::abs(x - 15) <= 1 || std::abs(x - 32) <= 1;
            EXPECT_EQ(p >> 24, visible ? 0xffu : 0u) << x << "," << y;
            const std::uint32_t colour = p & 0xffffff;
            if (visible) {
                continue;
            }
            EXPECT_EQ(colour, !beside ? 0u : std::abs(x - 15) <= 1 ? 0x2040c0u : 0xc04020u) << x << "," << y;
        }
    }
}

const char* SQUARES = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">
<rect x="0" y="0" width="10" height="10" fill="#d04020"/>
<rect x="10.5" y="2" width="6" height="6" fill="#2080f0" opacity="0.5"/></svg>)";

std::span<const std::uint8_t> bytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

class SoftwareScreen : public ::testing::Test {
protected:
    static constexpr int W = 40, H = 20;
    void SetUp() override {
        screen_ = std::make_unique<testsupport::SoftwareScreen>(W, H, W, H);
        renderer = screen_->renderer.get();
    }
    void TearDown() override {
        renderer = nullptr;
        screen_.reset();
    }
    // The frame with the texture drawn over all of it.
    engine::Bitmap shown(const engine::Texture& texture) {
        renderer->beginFrame(0x000000);
        const engine::Vertex corners[4] = {{0, 0, 0, 0}, {W, 0, 1, 0}, {0, H, 0, 1}, {W, H, 1, 1}};
        renderer->drawQuad(&texture, corners);
        engine::Bitmap frame = renderer->readPixels();
        renderer->endFrame();
        return frame;
    }
    engine::SdlRenderer* renderer = nullptr;

private:
    std::unique_ptr<testsupport::SoftwareScreen> screen_;
};

TEST_F(SoftwareScreen, APictureDrawnIntoItsTextureShowsAsFromItsBitmap) {
    const engine::RsvgRasterizer rasterizer;
    const engine::Bitmap bitmap = rasterizer.rasterize(bytes(SQUARES), 20, 10, W, H, 2, 0, 0);
    const auto fromBitmap = renderer->createTexture(bitmap);

    std::unique_ptr<engine::TextureBeingDrawn> drawing = renderer->createTextureForDrawing(W, H);
    const engine::PixelRows pixels = drawing->pixels();
    ASSERT_EQ(pixels.width, W);
    ASSERT_EQ(pixels.height, H);
    rasterizer.drawInto(bytes(SQUARES), 20, 10, 2, 0, 0, pixels);
    engine::straightenAndBleed(pixels);
    const auto drawn = renderer->finishTexture(std::move(drawing));
    EXPECT_EQ(drawn->width(), W);
    EXPECT_EQ(drawn->height(), H);

    const engine::Bitmap expected = shown(*fromBitmap);
    const engine::Bitmap got = shown(*drawn);
    EXPECT_TRUE(got.pixels == expected.pixels);
    // The picture is there: red at the left, a faint blue at the right, black between and around.
    const auto red = [&](int x, int y) { return got.pixels[(static_cast<std::size_t>(y) * W + x) * 4]; };
    EXPECT_GT(red(5, 10), 150);
    EXPECT_LT(red(30, 10), 100);

    // One let go unfinished takes its texture with it (the sanitizer build sees a leak otherwise).
    renderer->createTextureForDrawing(8, 8).reset();
}

TEST(RecordingRenderer, ATextureDrawnIntoHasThePicturesSize) {
    engine::RecordingRenderer renderer;
    auto drawing = renderer.createTextureForDrawing(7, 3);
    const engine::PixelRows& pixels = drawing->pixels();
    ASSERT_NE(pixels.pixels, nullptr);
    EXPECT_EQ(pixels.pitch, 28);
    for (int i = 0; i < pixels.pitch * pixels.height; ++i) {
        ASSERT_EQ(pixels.pixels[i], 0) << "transparent black to begin with";
    }
    const auto texture = renderer.finishTexture(std::move(drawing));
    EXPECT_EQ(texture->width(), 7);
    EXPECT_EQ(texture->height(), 3);
    EXPECT_EQ(renderer.texturesCreated(), 1);
}

} // namespace
