// A frame drawn again only where it changed must come out as the same pixels as the frame drawn whole: two
// software renderers draw the same moving scene, one redrawing only the changes and one drawing every frame
// whole, and every frame is compared byte for byte. The scene takes every way the renderer draws: a sky that
// hides the stage, scaled pictures moving by fractions of a pixel and fading, a growing one, small turned
// pictures and glitter squares, a large turned picture, shaded quads, coloured rectangles, clips, the glow
// added on hover, pictures coming, going and changing places in the order of drawing, and bars beside the
// stage.
#include "engine/render/SdlRenderer.h"
#include "support/SoftwareScreen.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The stage is 200 × 200 units on an output of another shape and scale: bars above and below.
constexpr int OUT_W = 600;
constexpr int OUT_H = 680;
constexpr double STAGE = 200;

struct SoftwareScreen : testsupport::SoftwareScreen {
    SoftwareScreen() : testsupport::SoftwareScreen(OUT_W, OUT_H, STAGE, STAGE) {}
};

// A picture with a pattern, opaque or with a transparent border and translucent middle.
engine::Bitmap picture(int w, int h, bool opaque, int seed) {
    engine::Bitmap b(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = b.pixels.data() + (static_cast<std::size_t>(y) * w + x) * 4;
            p[0] = static_cast<std::uint8_t>(x * 7 + seed * 31);
            p[1] = static_cast<std::uint8_t>(y * 5 + seed * 17);
            p[2] = static_cast<std::uint8_t>((x ^ y) * 3 + seed);
            const bool edge = x < w / 8 || y < h / 8 || x >= w - w / 8 || y >= h - h / 8;
            p[3] = opaque ? 255 : edge ? 0 : static_cast<std::uint8_t>(128 + (x + y) % 128);
        }
    }
    return b;
}

struct Pictures {
    std::shared_ptr<engine::Texture> sky, sprite, star, wheel;
    explicit Pictures(engine::Renderer& r)
        : sky(r.createTexture(picture(256, 256, true, 1))),
          sprite(r.createTexture(picture(96, 80, false, 2))),
          star(r.createTexture(picture(24, 24, false, 3))),
          wheel(r.createTexture(picture(200, 200, false, 4))) {}
};

using testsupport::turnedRect;

// `midway`: where to put the pixels read before the frame ends.
void drawScene(engine::SdlRenderer& r, const Pictures& p, int frame, engine::Bitmap* midway = nullptr) {
    r.beginFrame(0x203040);
    engine::Vertex v[4];
    const double t = frame;
    // The sky, still, hiding the stage; in one frame it is gone and the clear colour shows.
    if (frame != 7) {
        turnedRect(v, 100, 100, 200, 200, 0, 255, 255, 255, 255);
        r.drawQuad(p.sky.get(), v);
    }
    // A still picture and one drifting by fractions of a pixel, fading in and out.
    turnedRect(v, 40, 150, 48, 40, 0, 255, 255, 255, 255);
    r.drawQuad(p.sprite.get(), v);
    turnedRect(v, 60 + t * 2.3, 60 + t * 0.7, 60, 50, 0, 255, 200, 160,
               static_cast<std::uint8_t>(255 - (frame * 37) % 200));
    r.drawQuad(p.sprite.get(), v);
    // A picture drifting by a tenth of a pixel a frame (landing on the same pixels for several frames), and
    // one mirrored in every other frame on the same pixels.
    turnedRect(v, 130 + t * 0.1 / 3, 40, 30, 24, 0, 255, 255, 255, 255);
    r.drawQuad(p.sprite.get(), v);
    turnedRect(v, 160, 60, 30, 24, 0, 255, 255, 255, 255);
    if (frame % 2 == 1) { // its corners trade places, each keeping its picture coordinates
        std::swap(v[0].x, v[1].x);
        std::swap(v[2].x, v[3].x);
    }
    r.drawQuad(p.sprite.get(), v);
    // A picture growing every frame (sampled anew each time).
    turnedRect(v, 150, 150, 20 + t * 3, 20 + t * 3, 0, 255, 255, 255, 255);
    r.drawQuad(p.sprite.get(), v);
    // Small turned stars in flight, and one standing still.
    for (int i = 0; i < 4; ++i) {
        turnedRect(v, 20 + i * 40 + t * 4, 30 + i * 9, 16, 16, t * 0.4 + i, 255, 255, 255,
                   static_cast<std::uint8_t>(90 + 50 * i));
        r.drawQuad(p.star.get(), v);
    }
    turnedRect(v, 180, 20, 16, 16, 0.5, 255, 255, 255, 255);
    r.drawQuad(p.star.get(), v);
    // A large turned picture (SDL's triangles, in tiles), turned further from frame 6 on.
    turnedRect(v, 110, 110, 120, 120, frame >= 6 ? 0.5 : 0.2, 255, 255, 255, 200);
    r.drawQuad(p.wheel.get(), v);
    // Glitter: small turned squares of one colour.
    for (int i = 0; i < 12; ++i) {
        turnedRect(v, 30 + i * 12, 100 + std::sin(t + i) * 8, 4, 4, t * 0.3 + i, 238, 211, 84,
                   static_cast<std::uint8_t>(100 + i * 12));
        r.drawQuad(nullptr, v);
    }
    // A shaded quad and coloured rectangles, one of them coming and going.
    turnedRect(v, 100, 185, 80, 10, 0, 255, 0, 0, 255);
    v[1].g = 255;
    v[3].b = 255;
    r.drawQuad(nullptr, v);
    if (frame % 3 != 0) {
        turnedRect(v, 170, 90, 30, 20, 0, 0, 0, 0, 160);
        r.drawQuad(nullptr, v);
    }
    // Two pictures over each other that change places in the order of drawing.
    const bool swapped = frame >= 5;
    for (int i = 0; i < 2; ++i) {
        const int which = swapped ? 1 - i : i;
        turnedRect(v, 60 + which * 12, 110, 40, 34, 0, which ? 255 : 120, 255, 255, 255);
        r.drawQuad(p.sprite.get(), v);
    }
    // A clipped strip whose content scrolls, and a clip that moves over a still picture.
    r.pushClipRect({10, 10, 80, 30});
    turnedRect(v, 20 + t * 5, 25, 50, 40, 0, 255, 255, 255, 255);
    r.drawQuad(p.sprite.get(), v);
    r.pushClipRect({30 + t, 0, 30, 100}); // nested: the two intersect
    turnedRect(v, 50, 20, 70, 30, 0, 255, 255, 255, 220);
    r.drawQuad(p.sky.get(), v);
    r.popClipRect();
    r.popClipRect();
    // The glow added on hover, over the still picture, lit in some frames only.
    if (frame % 4 >= 2) {
        r.setBlendMode(engine::BlendMode::Add);
        turnedRect(v, 40, 150, 50, 42, 0, 255, 255, 255, 90);
        r.drawQuad(p.sprite.get(), v);
        turnedRect(v, 40, 150, 5, 5, 0.3, 255, 255, 255, 90);
        r.drawQuad(nullptr, v);
        r.setBlendMode(engine::BlendMode::Normal);
    }
    if (midway != nullptr) {
        *midway = r.readPixels();
        turnedRect(v, 100, 100, 30, 30, 0.2, 255, 255, 255, 255); // drawn after the read
        r.drawQuad(p.star.get(), v);
    }
    r.endFrame();
}

} // namespace

TEST(RedrawChanges, AFrameDrawnWhereItChangedIsTheFrameDrawnWhole) {
    SoftwareScreen changes, whole;
    ASSERT_TRUE(changes.renderer->redrawsOnlyChanges());
    whole.renderer->setRedrawOnlyChanges(false);
    ASSERT_FALSE(whole.renderer->redrawsOnlyChanges());
    const Pictures a(*changes.renderer), b(*whole.renderer);
    const int area = 600 * 600; // the stage on the output
    int framesDrawnInPart = 0;
    for (int frame = 0; frame < 12; ++frame) {
        SCOPED_TRACE(frame);
        // Frame 9 is frame 8 again: nothing changes.
        const int shown = frame == 9 ? 8 : frame;
        // Frame 10 is read before it ends, as well as after.
        engine::Bitmap gotMidway, wantMidway;
        drawScene(*changes.renderer, a, shown, frame == 10 ? &gotMidway : nullptr);
        drawScene(*whole.renderer, b, shown, frame == 10 ? &wantMidway : nullptr);
        const auto expectSame = [](const engine::Bitmap& got, const engine::Bitmap& want) {
            ASSERT_EQ(got.pixels.size(), want.pixels.size());
            std::size_t differing = 0, first = 0;
            for (std::size_t i = 0; i < got.pixels.size(); ++i) {
                if (got.pixels[i] != want.pixels[i] && differing++ == 0) {
                    first = i / 4;
                }
            }
            EXPECT_EQ(differing, 0u) << "first at x " << first % OUT_W << ", y " << first / OUT_W;
        };
        expectSame(changes.renderer->readPixels(), whole.renderer->readPixels());
        expectSame(gotMidway, wantMidway);
        const int redrawn = changes.renderer->countsLastFrame().redrawnPixels;
        EXPECT_EQ(whole.renderer->countsLastFrame().redrawnPixels, area);
        if (frame == 0) {
            EXPECT_EQ(redrawn, area); // nothing to start from
        } else if (frame == 9) {
            EXPECT_EQ(redrawn, 0);
        }
        framesDrawnInPart += redrawn > 0 && redrawn < area ? 1 : 0;
    }
    EXPECT_GE(framesDrawnInPart, 5); // the point of it: most frames are drawn in part
}

// The program's own copies onto the frame give SDL's bytes: the same scene drawn by a renderer that copies
// and lays pictures itself and by one that leaves every copy to SDL, both drawing only the changes and
// both drawing whole frames, compared byte for byte frame after frame (with the read midway).
TEST(RedrawChanges, TheProgramsOwnCopiesGiveTheBytesOfSdls) {
    for (const bool onlyChanges : {true, false}) {
        SCOPED_TRACE(onlyChanges ? "changes only" : "whole frames");
        SoftwareScreen ours, sdls;
        ASSERT_TRUE(ours.renderer->ownCopies());
        sdls.renderer->setOwnCopies(false);
        ours.renderer->setRedrawOnlyChanges(onlyChanges);
        sdls.renderer->setRedrawOnlyChanges(onlyChanges);
        const Pictures a(*ours.renderer), b(*sdls.renderer);
        int ownParts = 0;
        for (int frame = 0; frame < 12; ++frame) {
            SCOPED_TRACE(frame);
            engine::Bitmap gotMidway, wantMidway;
            drawScene(*ours.renderer, a, frame, frame == 10 ? &gotMidway : nullptr);
            drawScene(*sdls.renderer, b, frame, frame == 10 ? &wantMidway : nullptr);
            const engine::Bitmap got = ours.renderer->readPixels(), want = sdls.renderer->readPixels();
            EXPECT_TRUE(got.pixels == want.pixels);
            EXPECT_TRUE(gotMidway.pixels == wantMidway.pixels);
            EXPECT_EQ(sdls.renderer->countsLastFrame().ownParts, 0);
            ownParts += ours.renderer->countsLastFrame().ownParts;
        }
        EXPECT_GT(ownParts, 100); // the point of it: the program laid them
    }
}
