/*
 * Checks a backdrop whose clouds and landscape strips each form a ring of four images that scrolls
 * left without end. Each moveBG() shifts the strips by 0.5 and the clouds by 0.2, then puts a
 * piece that has wholly left the stage behind its predecessor in the ring. Most tests drive a bare
 * component by hand, so one call stands for one frame; the last runs the real game and counts
 * stepped frames instead. Expected positions follow from the number of moves made so far, so
 * adding or dropping a move shifts the checks after it.
 */
#include "game/GameFixture.h"
#include "game/effects/EffectsFixture.h"

#include "game/TextureManager.h"
#include "game/mediators/CoreGameMediator.h"
#include "game/view/CoreGame.h"
#include "game/view/components/background/AdvancedBackGroundComponent.h"
#include "game/view/screens/GameScreensConfig.h"

#include <algorithm>
#include <array>

using namespace game;

namespace {

using Sky = AdvancedBackGroundComponent;

class SkyBackground : public gametest::EffectsFixture {
protected:
    Sky sky{640, 960, art::SkyBGBlue};
    // Both references point into sky, so they must stay declared after it: members are initialised
    // in the order of declaration.
    const Sky::Strips& strips = sky.landscapeStrips();
    const Sky::Clouds& clouds = sky.clouds();
};

// The pieces of a ring ordered by x; each must start `gap` after the right edge of the one before it.
template <std::size_t N>
void expectUnbroken(const std::array<std::shared_ptr<engine::Image>, N>& ring, double gap, int frame) {
    // Sorting works on a copy of raw pointers. Once a piece has wrapped, index order and
    // left-to-right order differ, and the ring itself must keep its index order.
    std::array<const engine::Image*, N> sorted;
    std::transform(ring.begin(), ring.end(), sorted.begin(), [](const auto& p) { return p.get(); });
    std::sort(sorted.begin(), sorted.end(), [](const auto* a, const auto* b) { return a->x() < b->x(); });
    for (std::size_t i = 1; i < N; ++i) {
        // A negative gap is an overlap: with -1, a 640 wide piece at 0 must be followed by one at
        // 639. A failed ASSERT leaves only this helper, not the calling test.
        ASSERT_NEAR(sorted[i]->x(), sorted[i - 1]->x() + sorted[i - 1]->width() + gap, 1e-6)
            << "frame " << frame;
    }
}

TEST_F(SkyBackground, LaysOutSkyCloudsAndLandscapeBottomToTop) {
    // One sky container, four clouds and four strips. Later children are drawn over earlier ones,
    // so the landscape covers the clouds.
    ASSERT_EQ(sky.numChildren(), 9);
    EXPECT_EQ(sky.getChildAt(0).get(), &sky.skyContainer());
    EXPECT_EQ(sky.skyImage()->texture(), TextureManager::getInstance().getTexture(art::SkyBGBlue));
    EXPECT_DOUBLE_EQ(sky.skyImage()->width(), 640);
    EXPECT_DOUBLE_EQ(sky.skyImage()->height(), 960);

    // Pictures are cut to whole pixels when drawn, so images may be up to half a unit narrower than the
    // nominal size; the pieces are laid out from the sizes they show.
    const double nominalCloudX[] = {0, 446.85, 857.15, 1270.3};
    // Each start is the previous start plus that piece's width less 1, as in 0 + 640 - 1 = 639.
    // The fourth start can be off by three roundings of half a unit, hence the tolerance of 1.5
    // below.
    const double nominalStripX[] = {0, 639, 1235.8, 1874.8};
    for (int i = 0; i < 4; ++i) {
        const auto& cloud = *clouds[static_cast<std::size_t>(i)];
        const auto& strip = *strips[static_cast<std::size_t>(i)];
        EXPECT_EQ(sky.getChildAt(1 + i).get(), &cloud);
        EXPECT_EQ(sky.getChildAt(5 + i).get(), &strip);
        EXPECT_DOUBLE_EQ(cloud.y(), 960 - 300);
        EXPECT_DOUBLE_EQ(strip.y() + strip.height(), 960);
        EXPECT_NEAR(cloud.x(), nominalCloudX[i], 1.5) << i;
        EXPECT_NEAR(strip.x(), nominalStripX[i], 1.5) << i;
    }
    EXPECT_DOUBLE_EQ(strips[0]->width(), 640);
    expectUnbroken(strips, -1, 0);
    expectUnbroken(clouds, 150, 0);
}

TEST_F(SkyBackground, PiecesOffTheLeftEdgeGoBehindTheirPredecessorInRingOrder) {
    // Strips 1 and 2 leave on the same frame: 1 goes behind 4, then 2 behind the moved 1.
    strips[0]->setX(-strips[0]->width());
    // The move of 0.5 takes the right edge from 0.25 to -0.25, just past the stage edge.
    strips[1]->setX(-strips[1]->width() + 0.25);
    strips[2]->setX(100);
    strips[3]->setX(700.5);
    // Cloud 4 leaves and goes behind cloud 3, 150 units after it.
    clouds[0]->setX(0.5);
    clouds[1]->setX(400);
    clouds[2]->setX(800.5);
    clouds[3]->setX(-clouds[3]->width() + 0.1);
    sky.moveBG();

    const double w = strips[0]->width();
    // Strip 4 has already moved from 700.5 to 700 when strip 1 is placed behind it; using the
    // position from before the move would leave the joint half a unit off.
    EXPECT_DOUBLE_EQ(strips[0]->x(), 700 + strips[3]->width() - 1);
    // Strip 1 must be placed before strip 2 is, or strip 2 would line up with a position that is
    // about to change.
    EXPECT_DOUBLE_EQ(strips[1]->x(), strips[0]->x() + w - 1);
    EXPECT_DOUBLE_EQ(strips[2]->x(), 99.5);
    EXPECT_DOUBLE_EQ(strips[3]->x(), 700);
    EXPECT_NEAR(clouds[0]->x(), 0.3, 1e-12);
    // Cloud 3 went from 800.5 to 800.3 in the same move, and the new place is counted from there.
    EXPECT_NEAR(clouds[3]->x(), 800.3 + clouds[2]->width() + 150, 1e-9);
}

TEST_F(SkyBackground, LandscapeScrollsEndlesslyWithoutAGap) {
    sky.moveBG();
    EXPECT_DOUBLE_EQ(strips[0]->x(), -0.5);
    EXPECT_NEAR(clouds[0]->x(), -0.2, 1e-12);
    // Together with the first call this makes 1279 moves, 639.5 units, so half a unit of the 640
    // wide strip still shows.
    for (int frame = 2; frame < 1280; ++frame) {
        sky.moveBG();
    }
    EXPECT_DOUBLE_EQ(strips[0]->x(), -639.5);
    // Where strip 4 will stand after the next move, worked out beforehand because that move also
    // places strip 1 behind it.
    const double strip4 = strips[3]->x() - 0.5;
    sky.moveBG(); // frame 1280: strip 1 is wholly off the left edge and goes behind strip 4
    EXPECT_DOUBLE_EQ(strips[3]->x(), strip4);
    EXPECT_DOUBLE_EQ(strips[0]->x(), strip4 + strips[3]->width() - 1);

    // Over more than two turns of both belts the stage stays covered and the spacing stays as laid out.
    for (int frame = 1281; frame <= 16000; ++frame) {
        sky.moveBG();
        expectUnbroken(strips, -1, frame);
        expectUnbroken(clouds, 150, frame);
        const auto leftmost = std::min_element(strips.begin(), strips.end(),
                                               [](const auto& a, const auto& b) { return a->x() < b->x(); });
        // The leftmost strip must straddle the left stage edge; with the unbroken ring checked
        // above, no hole can open there.
        ASSERT_LE((*leftmost)->x(), 0) << frame;
        ASSERT_GE((*leftmost)->x() + (*leftmost)->width(), 0) << frame;
    }
}

TEST_F(SkyBackground, ChangingTheColourReplacesOnlyTheSkyPicture) {
    for (int i = 0; i < 100; ++i) {
        sky.moveBG();
    }
    // Slots 0 to 3 hold the clouds, 4 to 7 the strips, after 100 moves have taken them away from
    // their starting places.
    std::array<double, 8> before{};
    for (int i = 0; i < 4; ++i) {
        before[static_cast<std::size_t>(i)] = clouds[static_cast<std::size_t>(i)]->x();
        before[static_cast<std::size_t>(4 + i)] = strips[static_cast<std::size_t>(i)]->x();
    }
    sky.changeColorBG(art::SkyBGRed);
    // Compares addresses: the component must refer to this very art class, not to an equal one.
    EXPECT_EQ(&sky.colorBGClass(), &art::SkyBGRed);
    // A single child shows that the old picture was taken out and not merely covered by the new
    // one.
    ASSERT_EQ(sky.skyContainer().numChildren(), 1);
    EXPECT_EQ(sky.skyContainer().getChildAt(0), sky.skyImage());
    EXPECT_EQ(sky.skyImage()->texture(), TextureManager::getInstance().getTexture(art::SkyBGRed));
    EXPECT_DOUBLE_EQ(sky.skyImage()->width(), 640);
    EXPECT_DOUBLE_EQ(sky.skyImage()->height(), 960);
    EXPECT_EQ(sky.numChildren(), 9);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(clouds[static_cast<std::size_t>(i)]->x(), before[static_cast<std::size_t>(i)]);
        EXPECT_EQ(strips[static_cast<std::size_t>(i)]->x(), before[static_cast<std::size_t>(4 + i)]);
    }
}

class SkyInTheGame : public gametest::GameFixture {};

TEST_F(SkyInTheGame, LiesUnderEveryScreenInTheWornSkinsColourAndMovesEveryFrame) {
    // The save has to be written before start(), which is when the worn skin is read; this skin's
    // sky is red.
    writeSavedGame({{"heroSkin_Id", "HERO_ID_IMP"}});
    start();
    stepUntil([&] { return hub().hasMediator("ScreenMainMenue"); }, 30);
    auto& core = static_cast<CoreGame&>(*hub().retrieveMediator(CoreGameMediator::NAME)->getViewComponent());
    const auto& sky = core.background();
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(core.getChildAt(0), sky);
    EXPECT_DOUBLE_EQ(sky->bgWidth(), stage().stageWidth());
    EXPECT_DOUBLE_EQ(sky->bgHeight(), stage().stageHeight());
    EXPECT_EQ(&sky->colorBGClass(), &art::SkyBGRed);

    const double x = sky->landscapeStrips()[0]->x();
    // Ten frames at 0.5 each give the 5 units expected below.
    step(10);
    EXPECT_DOUBLE_EQ(sky->landscapeStrips()[0]->x(), x - 5);

    // A skin picked in the laboratory colours the sky on the way into the main menu; the sky keeps moving
    // under the fades.
    gameData().setChangeToSkinId(std::string("HERO_ID_UFO"));
    gameData().setChangeSkin(true);
    step(1, [&] {
        hub().sendNotification(ApplicationFacade::SHOW_SCREEN,
                               GameScreensConfig::getInstance().forgeScreenConfig());
    });
    step(61);
    // Going to the forge leaves the old colour in place although the skin change is already
    // pending.
    EXPECT_EQ(&sky->colorBGClass(), &art::SkyBGRed);
    step(1, [&] {
        hub().sendNotification(ApplicationFacade::SHOW_SCREEN,
                               GameScreensConfig::getInstance().mainMenueScreenConfig());
    });
    step(30);
    EXPECT_EQ(&sky->colorBGClass(), &art::SkyBGGreenYellow);
    EXPECT_EQ(sky->skyImage()->texture(), TextureManager::getInstance().getTexture(art::SkyBGGreenYellow));
    // 93 frames have passed since the last position check: 1 + 61 + 1 + 30. At 0.5 each that is
    // 46.5 units, so neither screen change may stop or restart the scrolling.
    EXPECT_DOUBLE_EQ(sky->landscapeStrips()[0]->x(), x - 5 - 0.5 * 93);
}

} // namespace
