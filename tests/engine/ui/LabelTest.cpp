#include "engine/ui/Label.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Stage.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/text/BitmapTextRenderer.h"
#include "engine/text/FixtureFont.h"
#include "fonts/GameFonts.h"

#include <gtest/gtest.h>

#include <memory>

using namespace engine;

namespace {

// A label at (10, 5) on a stage, drawn by a recording renderer. The fixture font at size 20 draws at its
// own scale: letters 8 wide with an x offset of 1, advancing 10.
class LabelLayout : public ::testing::Test {
protected:
    std::shared_ptr<Label> makeLabel(const std::string& text, TextAlign align = TextAlign::Left,
                                     std::uint32_t tint = 0xffffff, double size = 20) {
        auto label = std::make_shared<Label>(text);
        label->setTextRenderer(std::make_unique<BitmapTextRenderer>(font, size, tint, align));
        label->setPosition(10, 5);
        stage.addChild(label);
        return label;
    }
    const std::vector<RecordingRenderer::DrawnQuad>& draw() {
        stage.render(renderer);
        return renderer.quads();
    }

    std::shared_ptr<BitmapFont> font = texttest::fixtureFont();
    Stage stage{400, 400};
    RecordingRenderer renderer;
};

TEST_F(LabelLayout, AlignsEachLineWithinTheBoxWidth) {
    // "abc" is 29 wide: from the pen start to the right edge of the c's ink (20 + 1 + 8).
    struct Case {
        TextAlign align;
        double firstX;
    };
    for (const Case c : {Case{TextAlign::Left, 10 + 1}, Case{TextAlign::Center, 10 + (100 - 29) / 2.0 + 1},
                         Case{TextAlign::Right, 10 + 100 - 29 + 1}}) {
        stage.removeChildren();
        auto label = makeLabel("abc", c.align);
        label->setSize(100, 40);
        const auto& quads = draw();
        ASSERT_EQ(quads.size(), 3u);
        EXPECT_FLOAT_EQ(quads[0].corners[0].x, c.firstX);
        EXPECT_FLOAT_EQ(quads[0].corners[0].y, 5 + 2);
        EXPECT_FLOAT_EQ(quads[2].corners[3].x, c.firstX + 28);
        EXPECT_FLOAT_EQ(quads[0].corners[3].y, 5 + 2 + 14);
        EXPECT_DOUBLE_EQ(label->width(), 100);
        EXPECT_DOUBLE_EQ(label->height(), 40);
        EXPECT_DOUBLE_EQ(label->textWidth(), 29);
    }
}

TEST_F(LabelLayout, WrapsAtTheLastSpaceBeforeTheWidthAndCentresEveryLine) {
    auto label = makeLabel("ab cd ef", TextAlign::Center);
    label->setBoxWidth(50);
    EXPECT_EQ(label->lineCount(), 1); // no wrap until asked
    label->setWordWrap(true);
    ASSERT_EQ(label->lineCount(), 2); // "ab cd" is 49 wide and fits; "ef" goes to the next line
    EXPECT_DOUBLE_EQ(label->textHeight(), 40);
    const auto& quads = draw();
    ASSERT_EQ(quads.size(), 6u);
    EXPECT_FLOAT_EQ(quads[0].corners[0].x, 10 + 0.5 + 1);             // (50 - 49) / 2
    EXPECT_FLOAT_EQ(quads[4].corners[0].x, 10 + (50 - 19) / 2.0 + 1); // "ef" is 19 wide
    EXPECT_FLOAT_EQ(quads[4].corners[0].y, 5 + 20 + 2);
    EXPECT_DOUBLE_EQ(label->height(), 40); // no box height: the lines' height

    // A word wider than the box breaks where it passes the width; "\n" always breaks.
    label->setText("abcdefgh");
    label->setBoxWidth(35);
    EXPECT_EQ(label->lineCount(), 3); // "abc" "def" "gh"
    label->setText("ab\n\ncd");
    EXPECT_EQ(label->lineCount(), 3);
    EXPECT_DOUBLE_EQ(label->textHeight(), 60);
}

TEST_F(LabelLayout, TintsEveryVertexAndCarriesTheAlpha) {
    auto own = makeLabel("ab");
    auto black = makeLabel("cd", TextAlign::Left, 0x000000);
    black->setAlpha(0.5);
    const auto& quads = draw();
    ASSERT_EQ(quads.size(), 4u);
    for (int q = 0; q < 4; ++q) {
        const bool tinted = q >= 2;
        for (const Vertex& v : quads[static_cast<std::size_t>(q)].corners) {
            EXPECT_EQ(v.r, tinted ? 0 : 255);
            EXPECT_EQ(v.g, tinted ? 0 : 255);
            EXPECT_EQ(v.b, tinted ? 0 : 255);
            EXPECT_EQ(v.a, tinted ? 128 : 255);
        }
        EXPECT_EQ(quads[static_cast<std::size_t>(q)].texture, font->texture().get());
    }
    // Texture coordinates of the "c": atlas (20, 0) to (28, 14) of 200 × 100.
    EXPECT_FLOAT_EQ(quads[2].corners[0].u, 0.1f);
    EXPECT_FLOAT_EQ(quads[2].corners[3].u, 0.14f);
    EXPECT_FLOAT_EQ(quads[2].corners[3].v, 0.14f);
}

TEST_F(LabelLayout, ScalesByTheSizeAndAppliesKerningAndTheFallbackGlyph) {
    auto label = makeLabel("avQ", TextAlign::Left, 0xffffff, 10); // half the font's size
    const auto& quads = draw();
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_FLOAT_EQ(quads[1].corners[0].x, 10 + (10 - 2 + 1) / 2.0); // kerned "v"
    EXPECT_FLOAT_EQ(quads[2].corners[0].u, 0.3f); // "Q" is not in the font: "?" at (60, 20)
    EXPECT_FLOAT_EQ(quads[2].corners[0].v, 0.2f);
    EXPECT_FLOAT_EQ(quads[0].corners[3].y - quads[0].corners[0].y, 7);
    EXPECT_DOUBLE_EQ(label->textHeight(), 10);
}

TEST_F(LabelLayout, MeasuresItsTextUntilGivenABoxAndLaysOutAgainOnChange) {
    auto label = makeLabel("ab");
    EXPECT_DOUBLE_EQ(label->width(), 19);
    EXPECT_DOUBLE_EQ(label->height(), 20);
    label->setText("abcd");
    EXPECT_DOUBLE_EQ(label->width(), 39);
    EXPECT_EQ(draw().size(), 4u);
    label->setText("");
    EXPECT_EQ(label->lineCount(), 0);
    EXPECT_DOUBLE_EQ(label->width(), 0);
    EXPECT_TRUE(draw().empty());

    auto bare = std::make_shared<Label>("no renderer");
    bare->addStyleName("SOME_STYLE");
    bare->addStyleName("SOME_STYLE");
    stage.addChild(bare);
    EXPECT_TRUE(draw().empty());
    EXPECT_EQ(bare->styleNameList().size(), 1u);
    EXPECT_TRUE(bare->hasStyleName("SOME_STYLE"));
    EXPECT_FALSE(bare->hasStyleName("OTHER"));
}

// The baked game font centres its ink: the text's bounds sit in the middle of the box.
TEST(LabelWithGameFont, CentresTheInkOfRealGlyphs) {
    RecordingRenderer renderer;
    const auto font =
        BitmapFont::load(game::fonts::GameTextFontXml, game::fonts::GameTextFontTexture, renderer);
    for (const char* text : {"Try again", "99%", "W"}) {
        Label label(text);
        label.setTextRenderer(std::make_unique<BitmapTextRenderer>(font, 28, 0xffffff, TextAlign::Center));
        label.setBoxWidth(300);
        const Rectangle ink = label.textBounds();
        EXPECT_NEAR(ink.x + ink.width / 2, 150, 1.0) << text;
        EXPECT_GT(ink.width, 0);
        const double line = 28.0 * font->lineHeight() / font->size();
        EXPECT_LE(ink.bottom(), line * 1.1); // packed lines: the ink may reach a tenth of a line further
        EXPECT_GE(ink.y, -line * 0.1);
    }
}

} // namespace
