/*
 * Checks that the theme gives labels their text renderer from their style name, and that the
 * result is drawn with the right font, size, colour and alignment. A label has no renderer until
 * it arrives on the watched display tree, so tests build a label, add it and then inspect it.
 * Rendering goes to a recording renderer, whose quads stand for what would appear on screen. Most
 * tests share one stage with a root view and a theme made for it; the last one builds a theme for
 * a container with no parent.
 */
#include "game/view/theme/CustomTheme.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Quad.h"
#include "engine/display/Stage.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/text/BitmapTextRenderer.h"
#include "engine/text/TrueTypeTextRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using engine::Label;
using engine::TextAlign;
using game::CustomTheme;

namespace {

// The game's layout: the root view on the stage, the theme made for the root view; pop-ups go straight
// onto the stage, next to the root view.
class CustomThemeTest : public ::testing::Test {
protected:
    // The root view joins the stage before the theme is made, so the theme finds a parent and also
    // covers what is added beside the root view.
    CustomThemeTest() {
        stage->addChild(core);
        theme = std::make_unique<CustomTheme>(core, renderer);
    }
    // An empty style leaves the label with no style name at all, which is a different case from a
    // name the theme does not know.
    static std::shared_ptr<Label> label(const std::string& style, const std::string& text = "123") {
        auto l = std::make_shared<Label>(text);
        if (!style.empty()) {
            l->addStyleName(style);
        }
        return l;
    }
    // Returns the recorder's own list, so the reference shows the latest render. Each render
    // starts the list afresh: tests that draw several times still count only the quads of the last
    // frame.
    const std::vector<engine::RecordingRenderer::DrawnQuad>& draw() {
        stage->render(renderer);
        return renderer.quads();
    }

    std::shared_ptr<engine::Stage> stage = std::make_shared<engine::Stage>(640, 960);
    std::shared_ptr<engine::Sprite> core = std::make_shared<engine::Sprite>();
    // Declared before the theme that is built with it, so it exists first and is destroyed after
    // the theme.
    engine::RecordingRenderer renderer;
    std::unique_ptr<CustomTheme> theme;
};

TEST_F(CustomThemeTest, GivesEveryStyleNameItsFontSizeColourAndAlignment) {
    struct Row {
        const char* style;
        const char* font;
        double size;
        std::uint32_t color;
        TextAlign align;
    };
    // Style names are written out instead of taken from the constants, so a changed constant
    // cannot silently change the expectation with it.
    const Row rows[] = {
        {"CUSTOM_LABEL_CENTER", "GameText", 28, 0xffffff, TextAlign::Center},
        {"CUSTOM_LABEL_LEFT", "GameText", 28, 0xffffff, TextAlign::Left},
        {"CUSTOM_LABEL_CENTER_BLACK", "GameText", 28, 0x000000, TextAlign::Center},
        {"CUSTOM_LABEL_14", "Komika_display", 16, 0xffffff, TextAlign::Center},
        {"FORGE_LABEL", "GameText", 22, 0xffffff, TextAlign::Left},
        {"LABOR_TEXT_LABEL", "GameText", 18, 0xffffff, TextAlign::Left},
        {"CRITICAL_DMG_LABEL", "critDmgFont", 42, 0xffffff, TextAlign::Left},
        {"NORMAL_DMG_LABEL", "normalDmgFont", 28, 0xffffff, TextAlign::Left},
        {"POISON_DMG_LABEL", "poisonDmgFont", 44, 0xffffff, TextAlign::Center},
        {"SEEDS_AMOUNT_LABEL", "seedsFont", 28, 0xffffff, TextAlign::Left},
        {"FIREBALL_AMOUNT_LABEL", "fireballFont", 28, 0xffffff, TextAlign::Left},
    };
    // The constant's name and its text differ, and the size the style gives is 16. Code that
    // spells out the text depends on this value.
    EXPECT_STREQ(CustomTheme::CUSTOM_LABEL_16, "CUSTOM_LABEL_14");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.style);
        auto l = label(row.style, "Dig 42");
        core->addChild(l);
        ASSERT_NE(l->textRenderer(), nullptr);
        EXPECT_EQ(l->textRenderer()->align(), row.align);
        // The kind of renderer tells the two font sorts apart: bitmap fonts carry size and tint on
        // the renderer, TrueType text in its style. A label with neither kind stops the test at
        // the assertion in the other branch.
        if (const auto* bitmap = dynamic_cast<const engine::BitmapTextRenderer*>(l->textRenderer())) {
            // The style's size is the em of the glyphs: one line is the font's line height at that em.
            EXPECT_NEAR(l->textHeight(), row.size * bitmap->font().lineHeight() / bitmap->font().size(),
                        0.75);
            EXPECT_EQ(bitmap->font().name(), row.font);
            EXPECT_DOUBLE_EQ(bitmap->size(), row.size);
            EXPECT_EQ(bitmap->tint(), row.color);
        } else {
            const auto* trueType = dynamic_cast<const engine::TrueTypeTextRenderer*>(l->textRenderer());
            ASSERT_NE(trueType, nullptr);
            EXPECT_EQ(trueType->font().name(), row.font);
            EXPECT_DOUBLE_EQ(trueType->style().size, row.size);
            EXPECT_EQ(trueType->style().color, row.color);
            EXPECT_TRUE(trueType->style().html);
        }
    }
    for (const char* font :
         {"GameText", "normalDmgFont", "critDmgFont", "poisonDmgFont", "seedsFont", "fireballFont"}) {
        EXPECT_NE(theme->bitmapFont(font), nullptr) << font;
    }
    // All the labels above have been styled by now, so the count also shows that styling creates
    // no textures of its own.
    EXPECT_EQ(renderer.texturesCreated(), 6); // one atlas per bitmap font, made at construction
}

TEST_F(CustomThemeTest, StylesLabelsAddedAnywhereOnTheStageOnceTheyArrive) {
    // A subtree built off the stage is styled when it joins, however deep its labels are.
    auto popUp = std::make_shared<engine::Sprite>();
    auto row = std::make_shared<engine::Sprite>();
    auto deep = label(CustomTheme::FORGE_LABEL);
    auto plain = label("");
    row->addChild(deep);
    row->addChild(plain);
    popUp->addChild(row);
    // Still off the stage, so nothing has styled it; this makes sure the renderer found below
    // comes from joining the stage.
    EXPECT_EQ(deep->textRenderer(), nullptr);
    stage->addChild(popUp); // the pop-up layer: beside the root view
    ASSERT_NE(deep->textRenderer(), nullptr);
    ASSERT_NE(plain->textRenderer(), nullptr); // a label with no style name gets the plain game text

    // A label added to something already on the stage is styled at once; moving it keeps its renderer.
    auto later = label(CustomTheme::CUSTOM_LABEL_CENTER);
    row->addChild(later);
    // Kept only to compare addresses: an equal pointer after the move means the label was not
    // given a new renderer.
    const engine::TextRenderer* first = later->textRenderer();
    ASSERT_NE(first, nullptr);
    core->addChild(later);
    EXPECT_EQ(later->textRenderer(), first);

    // Unknown style names and labels off the stage are left alone.
    auto unknown = label("NO_SUCH_STYLE");
    core->addChild(unknown);
    EXPECT_EQ(unknown->textRenderer(), nullptr);
    auto offStage = std::make_shared<engine::Sprite>();
    auto waiting = label(CustomTheme::NORMAL_DMG_LABEL);
    offStage->addChild(waiting);
    EXPECT_EQ(waiting->textRenderer(), nullptr);

    // The custom button style leaves the button as it is.
    auto button = std::make_shared<engine::Button>(std::make_shared<engine::Quad>(240, 60));
    button->setStyleName(CustomTheme::CUSTOM_BUTTON);
    auto caption = label(CustomTheme::CUSTOM_LABEL_CENTER, "Start");
    button->addChild(caption);
    core->addChild(button);
    // The quad the button was made with and the caption: the style added no child of its own. The
    // caption inside is still styled like any other label.
    EXPECT_EQ(button->numChildren(), 2);
    EXPECT_NE(caption->textRenderer(), nullptr);
}

TEST_F(CustomThemeTest, BlackStyleTintsTheGameTextGlyphsAndTheOthersShowTheFontsColours) {
    auto own = label(CustomTheme::CUSTOM_LABEL_CENTER, "AB");
    auto black = label(CustomTheme::CUSTOM_LABEL_CENTER_BLACK, "AB");
    core->addChild(own);
    core->addChild(black);
    const auto& quads = draw();
    // One quad per glyph, two letters in each of two labels. They are drawn in the order they were
    // added, so quads 0 and 1 belong to the white label and 2 and 3 to the black one.
    ASSERT_EQ(quads.size(), 4u);
    const engine::Texture* gameText = theme->bitmapFont("GameText")->texture().get();
    for (std::size_t q = 0; q < quads.size(); ++q) {
        EXPECT_EQ(quads[q].texture, gameText);
        // Vertex colours multiply the atlas: 255 leaves the font's own colours as they are, 0
        // turns them black. Alpha stays at 255 in both cases, so the black glyphs remain opaque.
        const std::uint8_t expected = q < 2 ? 255 : 0;
        for (const engine::Vertex& v : quads[q].corners) {
            EXPECT_EQ(v.r, expected);
            EXPECT_EQ(v.g, expected);
            EXPECT_EQ(v.b, expected);
            EXPECT_EQ(v.a, 255);
        }
    }
}

TEST_F(CustomThemeTest, PoisonNumbersAreCentredAndHitNumbersStartAtTheLeftEdge) {
    struct Case {
        const char* style;
        bool centred;
    };
    for (const Case c :
         {Case{CustomTheme::POISON_DMG_LABEL, true}, Case{CustomTheme::NORMAL_DMG_LABEL, false},
          Case{CustomTheme::CRITICAL_DMG_LABEL, false}}) {
        SCOPED_TRACE(c.style);
        // Removes the label of the previous case, so the four quads counted below are the four
        // digits of this one.
        core->removeChildren();
        auto l = label(c.style, "1250");
        l->setBoxWidth(250);
        l->setPosition(100, 300);
        core->addChild(l);
        // Measured from the label's own corner. In a box 250 wide, centred text has its middle
        // near 125, while left-aligned text starts near 0.
        const engine::Rectangle ink = l->textBounds();
        if (c.centred) {
            EXPECT_NEAR(ink.x + ink.width / 2, 125, 1.5);
        } else {
            EXPECT_NEAR(ink.x, 0, 3.0); // the glyph's own bearing inside its outline, not a centring
        }
        const auto& quads = draw();
        ASSERT_EQ(quads.size(), 4u);
        // Ties the measured bounds to what is drawn: the first glyph's left edge is the label's x
        // of 100 plus the ink's offset.
        EXPECT_NEAR(quads[0].corners[0].x, 100 + ink.x, 1e-3);
    }
}

TEST_F(CustomThemeTest, HtmlLabelsReadTheirMarkup) {
    auto price = label(CustomTheme::CUSTOM_LABEL_16, "<b>(Free)</b>");
    auto plain = label(CustomTheme::CUSTOM_LABEL_16, "(Free)");
    core->addChild(price);
    core->addChild(plain);
    const auto* html = dynamic_cast<const engine::TrueTypeTextRenderer*>(price->textRenderer());
    ASSERT_NE(html, nullptr);
    EXPECT_EQ(html->plainText(), "(Free)");
    // Printed as text, the tags would make 13 characters out of 6 and more than pass the limit of
    // one and a half times the plain width.
    EXPECT_GT(price->textWidth(), plain->textWidth());
    EXPECT_LT(price->textWidth(), 1.5 * plain->textWidth()); // bold, not the tags, made it wider
    // A TrueType label is drawn as one quad for its whole text, unlike the bitmap fonts with one
    // per glyph.
    EXPECT_EQ(draw().size(), 2u);
}

TEST(CustomThemeWithoutStage, WatchesTheContainerItselfUntilItHasAParent) {
    engine::RecordingRenderer renderer;
    auto core = std::make_shared<engine::Sprite>();
    // The container has no parent at this point, so there is no stage for the theme to watch; a
    // label added directly to the container must still be styled.
    CustomTheme theme(core, renderer);
    auto l = std::make_shared<Label>("10");
    l->addStyleName(CustomTheme::SEEDS_AMOUNT_LABEL);
    core->addChild(l);
    EXPECT_NE(l->textRenderer(), nullptr);
    // A theme needs a container to watch, so a null one is refused at construction.
    EXPECT_THROW(CustomTheme(nullptr, renderer), std::invalid_argument);
}

} // namespace
