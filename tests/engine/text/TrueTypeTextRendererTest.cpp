/*
 * Checks text drawn with a TrueType font, from markup to a bitmap and on to a textured quad. The
 * fixture lays out each string in a renderer of its own, so that tests can compare the measured
 * sizes, line counts and pixels of several layouts. Most checks are relative to a plain layout,
 * because exact glyph widths belong to the font. The last fixture test puts a renderer into a
 * label on a stage and counts textures over several frames.
 */
#include "engine/text/TrueTypeTextRenderer.h"
#include "engine/display/Stage.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/text/TrueTypeFont.h"
#include "engine/ui/Label.h"
#include "fonts/GameFonts.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace engine;

namespace {

// The game's embedded TrueType font, 16 units high, white, drawn at two pixels per unit.
class TrueTypeText : public ::testing::Test {
protected:
    // Each call adds a new renderer and keeps the earlier ones. The vector holds pointers, so when
    // it grows the renderers stay where they are, and references from earlier calls remain valid
    // for comparison.
    TrueTypeTextRenderer& layout(const std::string& text, TextBox box = {},
                                 TextAlign align = TextAlign::Left) {
        TrueTypeTextRenderer::Style style;
        style.align = align;
        renderers.push_back(std::make_unique<TrueTypeTextRenderer>(font, style));
        renderers.back()->layout(text, box);
        return *renderers.back();
    }
    // Pixels of the bitmap whose colour is mostly red.
    static int reddish(const Bitmap& b) {
        int n = 0;
        // A pixel counts when it is more than half opaque, strong in red and weak in green. White
        // text fails on green; blue is not looked at.
        for (std::size_t i = 0; i + 3 < b.pixels.size(); i += 4) {
            n += b.pixels[i + 3] > 128 && b.pixels[i] > 200 && b.pixels[i + 1] < 80 ? 1 : 0;
        }
        return n;
    }

    std::shared_ptr<TrueTypeFont> font =
        std::make_shared<TrueTypeFont>("Komika_display", game::fonts::Komika_display);
    std::vector<std::unique_ptr<TrueTypeTextRenderer>> renderers;
};

TEST_F(TrueTypeText, InterpretsMarkupInsteadOfShowingIt) {
    const auto& plain = layout("Hello");
    EXPECT_EQ(plain.lineCount(), 1);
    EXPECT_NEAR(plain.measuredHeight(), 16, 1);
    // At two pixels per unit, a measured width of 40.5 units gives a bitmap 81 pixels wide.
    EXPECT_EQ(plain.bitmap().width, static_cast<int>(plain.measuredWidth() * 2));

    const auto& bold = layout("<b>Hello</b>");
    EXPECT_GT(bold.measuredWidth(), plain.measuredWidth());
    EXPECT_EQ(bold.plainText(), "Hello");

    const auto& unknown = layout("<blink>Hello</blink>");
    EXPECT_DOUBLE_EQ(unknown.measuredWidth(), plain.measuredWidth()); // the tag's own text is not drawn
    EXPECT_EQ(unknown.plainText(), "Hello");

    const auto& twoLines = layout("Hello<br>Hello");
    EXPECT_EQ(twoLines.lineCount(), 2);
    EXPECT_NEAR(twoLines.measuredHeight(), 2 * plain.measuredHeight(), 1);
    EXPECT_DOUBLE_EQ(twoLines.measuredWidth(), plain.measuredWidth());

    const auto& bigger = layout("<font size=\"32\">Hello</font>");
    EXPECT_NEAR(bigger.measuredHeight(), 32, 1);
    // Size 32 is twice the default 16, so the width should about double; 1.8 leaves room for
    // rounding.
    EXPECT_GT(bigger.measuredWidth(), 1.8 * plain.measuredWidth());

    const auto& red = layout("<font color=\"#ff0000\">Hello</font>");
    EXPECT_GT(reddish(red.bitmap()), 50);
    EXPECT_EQ(reddish(plain.bitmap()), 0);
}

TEST_F(TrueTypeText, DecodesEntitiesAsTheCharactersTheyName) {
    // With html off, the string is shown as written. It must match the entity version in both text
    // and width, which shows that entities are decoded before measuring.
    TrueTypeTextRenderer::Style raw;
    raw.html = false;
    TrueTypeTextRenderer literal(font, raw);
    literal.layout("<b> & \"x\"", {});
    const auto& entities = layout("&lt;b&gt; &amp; &quot;x&quot;");
    EXPECT_EQ(entities.plainText(), "<b> & \"x\"");
    EXPECT_EQ(literal.plainText(), "<b> & \"x\"");
    EXPECT_DOUBLE_EQ(entities.measuredWidth(), literal.measuredWidth());
}

TEST_F(TrueTypeText, AlignsWrapsAndDrawsOneQuadWithATextureMadeOnce) {
    // The box is 200 wide without wrapping. A text 60 wide would start at (200 - 60) / 2 = 70.
    const auto& centred = layout("09 : 59", {200, false}, TextAlign::Center);
    EXPECT_NEAR(centred.textBounds().x, (200 - centred.measuredWidth()) / 2, 1e-9);
    const auto& right = layout("09 : 59", {200, false}, TextAlign::Right);
    // The tolerance is just over half a unit, which is one bitmap pixel.
    EXPECT_NEAR(right.textBounds().right(), 200, 0.51);

    const auto& wrapped = layout("Deliver goods to the vendor and come back", {100, true});
    EXPECT_GE(wrapped.lineCount(), 3);
    EXPECT_LE(wrapped.measuredWidth(), 100);

    Stage stage(400, 400);
    auto label = std::make_shared<Label>("(Free)");
    TrueTypeTextRenderer::Style style;
    style.align = TextAlign::Center;
    label->setTextRenderer(std::make_unique<TrueTypeTextRenderer>(font, style));
    label->setBoxWidth(118);
    label->setPosition(20, 30);
    stage.addChild(label);
    RecordingRenderer renderer;
    // Rendering twice without a change must leave a single quad, so the recorder holds the latest
    // frame only, and a single texture, so the second frame reuses the first one's.
    stage.render(renderer);
    stage.render(renderer);
    ASSERT_EQ(renderer.quads().size(), 1u);
    EXPECT_EQ(renderer.texturesCreated(), 1);
    const auto& q = renderer.quads()[0];
    ASSERT_NE(q.texture, nullptr);
    EXPECT_EQ(q.texture->width(), static_cast<int>(label->textWidth() * 2));
    // The label's own position is added to the centring offset: a text 58 wide would start at 20 +
    // (118 - 58) / 2 = 50.
    EXPECT_NEAR(q.corners[0].x, 20 + (118 - label->textWidth()) / 2, 1e-4);
    EXPECT_FLOAT_EQ(q.corners[0].y, 30);
    EXPECT_EQ(q.corners[0].r, 255);

    label->setText("(Free) again"); // a new layout makes a new texture
    stage.render(renderer);
    EXPECT_EQ(renderer.texturesCreated(), 2);
    // Empty text must draw no quad at all, not an empty one.
    label->setText("");
    stage.render(renderer);
    EXPECT_TRUE(renderer.quads().empty());
}

// The constructor itself throws, for four meaningless bytes as well as for an empty span, so a
// font object that exists has passed its parsing.
TEST(TrueTypeFontData, RejectsBytesThatAreNoFont) {
    const std::uint8_t junk[] = {1, 2, 3, 4};
    EXPECT_THROW(TrueTypeFont("junk", junk), std::runtime_error);
    EXPECT_THROW(TrueTypeFont("empty", {}), std::runtime_error);
}

} // namespace
