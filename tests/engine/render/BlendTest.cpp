// Added quads (the buttons' hover glow) on SDL's software renderer: every way the renderer draws a quad
// (a picture copied upright, a picture turned, a coloured rectangle, a small turned coloured shape) adds
// the quad's colour times its alpha to what lies under it; laid over (Normal) again afterwards, and at the
// start of every frame.
#include "engine/render/SdlRenderer.h"
#include "support/SoftwareScreen.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>

namespace {

struct Rgb {
    int r, g, b;
};

// The screen of these tests: 200 × 200 pixels, one a unit.
struct SquareScreen : testsupport::SoftwareScreen {
    static constexpr int SIZE = 200;
    SquareScreen() : SoftwareScreen(SIZE, SIZE, SIZE, SIZE) {}
};

// A square of `side` units centred on (cx, cy), turned by `angle`, coloured (r, g, b, a).
void square(engine::Vertex (&v)[4], double cx, double cy, double side, double angle, Rgb c, int a) {
    testsupport::turnedRect(v, cx, cy, side, side, angle, static_cast<std::uint8_t>(c.r),
                            static_cast<std::uint8_t>(c.g), static_cast<std::uint8_t>(c.b),
                            static_cast<std::uint8_t>(a));
}

Rgb pixel(const engine::Bitmap& b, int x, int y) {
    const std::uint8_t* p = b.pixels.data() + (static_cast<std::size_t>(y) * b.width + x) * 4;
    return {p[0], p[1], p[2]};
}

} // namespace

TEST(Blending, AddedQuadsBrightenWhatLiesUnderThemEveryWayTheyAreDrawn) {
    constexpr std::uint32_t GREY = 0x404040; // 64 in each channel
    constexpr Rgb PICTURE{100, 50, 200};
    SquareScreen screen;
    engine::Bitmap bitmap(40, 40);
    bitmap.fill(0x6432c8, 255);
    auto picture = screen.renderer->createTexture(bitmap);
    const Rgb white{255, 255, 255};

    struct Case {
        const char* what;
        bool textured;
        double cx, cy, side, angle;
    };
    const Case cases[] = {
        {"picture upright", true, 40, 40, 40, 0},
        {"picture turned", true, 120, 40, 40, 0.4},
        {"rectangle", false, 40, 120, 40, 0},
        {"small turned shape", false, 120, 120, 12, 0.4},
    };
    for (int frame = 0; frame < 2; ++frame) {
        screen.renderer->beginFrame(GREY);
        if (frame == 0) {
            screen.renderer->setBlendMode(engine::BlendMode::Add);
        }
        for (const Case& c : cases) {
            engine::Vertex v[4];
            square(v, c.cx, c.cy, c.side, c.angle, c.textured ? white : PICTURE, 128);
            screen.renderer->drawQuad(c.textured ? picture.get() : nullptr, v);
        }
        // Laid over again: an opaque picture covers what is under it.
        screen.renderer->setBlendMode(engine::BlendMode::Normal);
        engine::Vertex cover[4];
        square(cover, 180, 180, 20, 0, white, 255);
        screen.renderer->drawQuad(picture.get(), cover);
        screen.renderer->endFrame();
        const engine::Bitmap shown = screen.renderer->readPixels();

        for (const Case& c : cases) {
            const Rgb seen = pixel(shown, static_cast<int>(c.cx), static_cast<int>(c.cy));
            // Added: 64 + colour × 128/255; laid over at half alpha: halfway between 64 and the colour.
            const auto expected = [&](int colour) {
                return frame == 0 ? 64 + colour * 128 / 255 : 64 + (colour - 64) * 128 / 255;
            };
            EXPECT_NEAR(seen.r, expected(PICTURE.r), 3) << c.what << " in frame " << frame;
            EXPECT_NEAR(seen.g, expected(PICTURE.g), 3) << c.what << " in frame " << frame;
            EXPECT_NEAR(seen.b, expected(PICTURE.b), 3) << c.what << " in frame " << frame;
        }
        const Rgb covered = pixel(shown, 180, 180);
        EXPECT_EQ(covered.r, PICTURE.r);
        EXPECT_EQ(covered.g, PICTURE.g);
        EXPECT_EQ(covered.b, PICTURE.b);
        // The second frame sets no mode: it begins laid over, whatever the first one ended with.
        screen.renderer->setBlendMode(engine::BlendMode::Add);
    }
}
