#include "game/GameFixture.h"

#include "engine/platform/RecordingAudioPlayer.h"
#include "game/SoundManager.h"
#include "game/mediators/CoreGameMediator.h"
#include "game/model/SkinUtil.h"
#include "game/view/events/BuyInLaborEvent.h"
#include "game/view/screens/GameScreensConfig.h"
#include "game/view/screens/ScreenLabor.h"

#include <gmock/gmock.h>

#include <numbers>
#include <optional>

using namespace game;
using ::testing::ElementsAre;
using Channel = engine::RecordingAudioPlayer::Channel;

namespace {

using Save = std::vector<std::pair<std::string, engine::StoreValue>>;

// Tolerance for positions that follow from plain arithmetic and may differ only by floating-point
// rounding. Sizes that come from a picture are compared with 0.5 instead.
constexpr double EXACT = 1e-6;
// The table picture's nominal size.
constexpr double TABLE_X = 320 - 405.0 / 2;
// The picture's top at 340 plus its height of 139 gives 479. The item rows are measured from here.
constexpr double TABLE_BOTTOM = 340 + 139;
// Scroll distance from one gallery frame to the next: the frame at index 3 rests at 3 * 435 =
// 1305.
constexpr double PAGE = 435;

// The real game, entered at the laboratory from the main menu with a saved game prepared before the start.
class Labor : public gametest::GameFixture {
protected:
    // The sound manager is a singleton that outlives a single test, so it is reset before the
    // recorder is handed to the services. Both have to happen before enter starts the game.
    Labor() {
        SoundManager::resetInstance();
        services.audio = &audio;
    }
    // The recorder is a member of this fixture. The destructor body runs before the members are
    // destroyed, so the singleton is reset while the recorder still exists.
    ~Labor() override { SoundManager::resetInstance(); }

    void enter(const Save& save, std::optional<bool> tutorialCompleated = std::nullopt) {
        spy = spyOn({ApplicationFacade::SHOW_SCREEN, ApplicationFacade::APPLAY_JUCE_POTION,
                     ApplicationFacade::APPLAY_RED_POTION, ApplicationFacade::APPLAY_GREEN_POTION,
                     ApplicationFacade::SAVE_GOLD_VALUE, ApplicationFacade::SAVE_GRAPES_VALUE,
                     ApplicationFacade::SAVE_OWN_SKIN_LIST, ApplicationFacade::SAVE_CONSUMABLE_ITEMS_DATA,
                     ApplicationFacade::UPDATE_RESOURCES_HEADER, ApplicationFacade::TRACK_POTION_BUY_EVENT,
                     ApplicationFacade::TRACK_SKIN_UNLOCK_EVENT});
        spy->onNotification = [this](const engine::Notification& n) {
            posted.push_back(n.getName() == ApplicationFacade::SHOW_SCREEN
                                 ? n.getName() + " " + n.bodyAs<ScreenConfigPtr>()->screenId()
                                 : n.getName());
        };
        writeSavedGame(save);
        start();
        waitUntilIdleOn("ScreenMainMenue");
        if (tutorialCompleated) {
            gameData().setIsTutorialCompleated(*tutorialCompleated);
        }
        hub().sendNotification(ApplicationFacade::SHOW_SCREEN,
                               GameScreensConfig::getInstance().laborScreenConfig());
        waitUntilIdleOn("ScreenLabor");
        posted.clear();
        firstPlayback = audio.playbacks().size();
    }
    ScreenLabor& labor() {
        auto screen = std::dynamic_pointer_cast<ScreenLabor>(core()->navigator()->activeScreen());
        EXPECT_TRUE(screen);
        return *screen;
    }
    LaborRow& row(std::size_t i) { return *labor().laborRows()[i]; }
    FramesGalleryComponent& gallery() { return *labor().framesGallery(); }
    FrameSprite& frame(std::size_t i) { return *gallery().frames()[i]; }
    FrameSprite& shownFrame() { return frame(static_cast<std::size_t>(gallery().pagerIndex())); }
    void buy(std::size_t i) { press(*row(i).buyButton()); }
    // Pages until the gallery shows the frame at `index`, letting every glide finish.
    void pageTo(int index) {
        while (gallery().pagerIndex() != index) {
            press(gallery().pagerIndex() < index ? *gallery().rightButton() : *gallery().leftButton());
            step(60);
        }
    }
    std::vector<std::string> arrowsShown() {
        std::vector<std::string> shown;
        for (const auto& [name, arrow] : {std::pair{"buy coins", labor().tutArrowBuyCoins()},
                                          std::pair{"go to forge", labor().tutArrowGoToForge()}}) {
            if (arrow && arrow->parent() == &labor()) {
                shown.emplace_back(name);
            }
        }
        return shown;
    }
    std::vector<std::pair<std::string, Channel>> newPlaybacks() const {
        std::vector<std::pair<std::string, Channel>> found;
        for (std::size_t i = firstPlayback; i < audio.playbacks().size(); ++i) {
            const auto& p = audio.playbacks()[i];
            // The data folder's own sounds/ is the last one in the path (the checkout's folders may hold
            // another).
            const std::size_t at = p.path.rfind("/sounds/");
            found.emplace_back(at == std::string::npos ? p.path : p.path.substr(at + 1), p.channel);
        }
        return found;
    }
    std::optional<double> saved(const std::string& key) {
        const std::optional<engine::StoreValue> value = stores.open("AppData")->get(key);
        return value && value->number() ? std::optional<double>(*value->number()) : std::nullopt;
    }

    engine::RecordingAudioPlayer audio;
    std::shared_ptr<gametest::SpyMediator> spy;
    // Notifications since the laboratory became idle, SHOW_SCREEN with its screen id.
    std::vector<std::string> posted;
    // The recorder's list is not emptied on entry. This is the index of the first sound that
    // belongs to the test.
    std::size_t firstPlayback = 0;
};

void expectRect(const engine::Rectangle& r, double x, double y, double w, double h,
                double tolerance = EXACT) {
    EXPECT_NEAR(r.x, x, tolerance);
    EXPECT_NEAR(r.y, y, tolerance);
    EXPECT_NEAR(r.width, w, tolerance);
    EXPECT_NEAR(r.height, h, tolerance);
}

// Seven grapes cover the dearest item, so all five buy buttons are there to be measured, and the
// completed tutorial keeps arrows out of the picture.
TEST_F(Labor, ShowsTheTableTheFiveItemsTheGalleryAndTheButtons) {
    enter({{"grapes", 7}}, true);
    step(); // prices are placed again on the next frame
    ScreenLabor& l = labor();
    expectRect(l.tableImage()->getBounds(&l), TABLE_X, 340, 405, 139, 0.5);
    EXPECT_EQ(l.titleLabel()->text(), "LABOR");
    EXPECT_DOUBLE_EQ(l.titleLabel()->x(), TABLE_X + 202.5);
    EXPECT_DOUBLE_EQ(l.titleLabel()->y(), TABLE_BOTTOM - 45);
    EXPECT_DOUBLE_EQ(l.titleLabel()->boxWidth(), 202.5);
    const char* titles[] = {"Juice Bottle", "Red Potion", "Gold Potion", "Blue Potion", "Green Potion"};
    const char* descriptions[] = {"Instantly get 5 coins", "MAX. damage on hit", "2x loot drop on hit",
                                  "+35% freezing chance", "2x poison chance & time"};
    const char* prices[] = {"1", "2", "3", "5", "7"};
    for (std::size_t i = 0; i < ScreenLabor::ROW_COUNT; ++i) {
        SCOPED_TRACE(i);
        LaborRow& r = row(i);
        EXPECT_DOUBLE_EQ(r.x(), TABLE_X);
        // A gap of 7 stands above each row of 60: the first row lies at 479 + 7 = 486, the last at
        // 479 + 240 + 35 = 754.
        EXPECT_DOUBLE_EQ(r.y(), TABLE_BOTTOM + 60.0 * i + 7.0 * (i + 1));
        EXPECT_EQ(r.titleLabel()->text(), titles[i]);
        EXPECT_EQ(r.descriptionLabel()->text(), descriptions[i]);
        EXPECT_EQ(r.priceLabel()->text(), prices[i]);
        EXPECT_DOUBLE_EQ(r.titleLabel()->x(), 142);
        EXPECT_DOUBLE_EQ(r.titleLabel()->y(), 0);
        EXPECT_DOUBLE_EQ(r.descriptionLabel()->x(), 142);
        EXPECT_DOUBLE_EQ(r.descriptionLabel()->y(), 33);
        EXPECT_NEAR(r.currencyIcon()->x(), 137 + 268 - 32.75 - 8, 0.5);
        EXPECT_DOUBLE_EQ(r.currencyIcon()->y(), 5);
        EXPECT_GT(r.priceLabel()->width(), 0);
        // The price is aligned by its right edge, 5 left of the icon, so its x depends on the
        // width of the text.
        EXPECT_NEAR(r.priceLabel()->x() + r.priceLabel()->width(), r.currencyIcon()->x() - 5, EXACT);
        expectRect(r.buyButton()->getBounds(&r), 412, 0, 60, 60);
    }
    EXPECT_DOUBLE_EQ(l.listFooter()->x(), TABLE_X);
    EXPECT_DOUBLE_EQ(l.listFooter()->y(), TABLE_BOTTOM + 5 * 60 + 6 * 7);
    expectRect(l.homeButton()->getBounds(&l), 320 - 204, 960 - 105, 200, 60);
    // Mirrored, in the same place: the arrow points right, away from Home.
    expectRect(l.forgeButton()->getBounds(&l), 324, 960 - 105, 200, 60);
    EXPECT_LT(l.forgeButton()->scaleX(), 0);
    // The gallery is 525 × 290 and stands 20 left of the middle, overlapping the table by 10.
    ASSERT_TRUE(l.framesGallery());
    // The left edge is at 37.5 and the top at 60. The bottom is then at 350, which is 10 below the
    // table's top at 340.
    expectRect(l.framesGallery()->getBounds(&l), 320 - 262.5 - 20, 340 - 290 + 10, 525, 290);
    // Only the buttons take touches.
    for (const engine::Point p : {engine::Point{TABLE_X + 65, row(0).y() + 30},
                                  engine::Point{TABLE_X + 250, row(2).y() + 30}, engine::Point{400, 450}}) {
        // No hit, or a hit on something outside the laboratory, passes. The three points lie on
        // two rows beside their buttons and on the table.
        const engine::DisplayObject* hit = stage().hitTest(p);
        EXPECT_FALSE(hit && l.isAncestorOf(hit)) << p.x << ", " << p.y;
    }
}

TEST_F(Labor, NavigationButtonsLeadToTheMenuAndTheForge) {
    enter({});
    press(*labor().forgeButton());
    waitUntilIdleOn("ScreenForge");
    hub().sendNotification(ApplicationFacade::SHOW_SCREEN,
                           GameScreensConfig::getInstance().laborScreenConfig());
    waitUntilIdleOn("ScreenLabor");
    press(*labor().homeButton());
    waitUntilIdleOn("ScreenMainMenue");
    // The header posts its refresh once a second by itself, so how many arrive depends on how long
    // the screen changes take. Only the order of the screens is checked.
    std::erase(posted, ApplicationFacade::UPDATE_RESOURCES_HEADER);
    EXPECT_THAT(posted, ElementsAre("SHOW_SCREEN ScreenForge", "SHOW_SCREEN ScreenLabor",
                                    "SHOW_SCREEN ScreenMainMenue"));
}

// Which buy buttons the grapes bring, from the top row down.
struct GrapesCase {
    // Also becomes the suffix of the test's name, so it has to be unique and made of letters,
    // digits or underscores.
    const char* name;
    int grapes;
    std::vector<bool> buttons;
};

// GoogleTest finds this by argument lookup and prints the case's name. Without it a failure would
// show the raw bytes of the struct.
void PrintTo(const GrapesCase& c, std::ostream* os) {
    *os << c.name;
}

class LaborGrapes : public Labor, public ::testing::WithParamInterface<GrapesCase> {};

TEST_P(LaborGrapes, ShowTheBuyButtonsOfTheItemsTheGrapesReach) {
    enter({{"grapes", GetParam().grapes}}, true);
    std::vector<bool> shown;
    for (std::size_t i = 0; i < ScreenLabor::ROW_COUNT; ++i) {
        shown.push_back(row(i).buyButton()->visible());
        EXPECT_TRUE(row(i).priceLabel()->visible());
    }
    EXPECT_EQ(shown, GetParam().buttons);
}

// The prices from the top are 1, 2, 3, 5 and 7. Four grapes therefore reach three rows, and seven
// grapes test that an exact match is enough for the last one.
INSTANTIATE_TEST_SUITE_P(Thresholds, LaborGrapes,
                         ::testing::Values(GrapesCase{"None", 0, {false, false, false, false, false}},
                                           GrapesCase{"Four", 4, {true, true, true, false, false}},
                                           GrapesCase{"Seven", 7, {true, true, true, true, true}}),
                         [](const ::testing::TestParamInfo<GrapesCase>& info) { return info.param.name; });

TEST_F(Labor, TheJuiceBottleTurnsAGrapeIntoFiveCoinsSavedAndReported) {
    enter({{"grapes", 3}, {"gold", 10}}, true);
    buy(0);
    EXPECT_EQ(gameData().grapesAmount(), 2);
    EXPECT_EQ(gameData().goldAmount(), 15);
    // The list is compared in order and in full: the potion is applied and the header refreshed
    // before the saves, and the tracking comes last.
    EXPECT_THAT(posted,
                ElementsAre("APPLAY_JUCE_POTION", "UPDATE_RESOURCES_HEADER", "SAVE_CONSUMABLE_ITEMS_DATA",
                            "SAVE_GRAPES_VALUE", "SAVE_GOLD_VALUE", "TRACK_POTION_BUY_EVENT"));
    EXPECT_EQ(gameData().trackingData().potionBoughtName(), "LABOR_GRAPES_ITEM");
    EXPECT_EQ(saved("grapes"), 2);
    EXPECT_EQ(saved("gold"), 15);
    EXPECT_THAT(newPlaybacks(),
                ElementsAre(std::pair{std::string("sounds/Buy_Potion_SFX.mp3"), Channel::Free}));
    // The rows follow the grapes left.
    EXPECT_TRUE(row(1).buyButton()->visible());
    // Two grapes are left, which still pay for the red potion at 2 but not for the gold one at 3.
    EXPECT_FALSE(row(2).buyButton()->visible());
}

// The grapes run 11, 9, 7 and then 0, so the green potion at 7 is bought with exactly what is
// left.
TEST_F(Labor, TwoRedPotionsMakeTwentyMinutesAndTheGreenOneTakesTheLastSevenGrapes) {
    enter({{"grapes", 11}}, true);
    buy(1);
    buy(1);
    EXPECT_EQ(gameData().grapesAmount(), 7);
    EXPECT_TRUE(gameData().potionDamageIsActive());
    // The second potion extends the first instead of restarting it: 2 * 600000 ms is twenty
    // minutes from now. The tolerance of a second leaves room for time passing between the
    // purchases and the check.
    EXPECT_NEAR(gameData().potionDamageEndDate(), wallClock.nowMs() + 2 * 600000, 1000);
    buy(4);
    EXPECT_EQ(gameData().grapesAmount(), 0);
    EXPECT_EQ(gameData().trackingData().potionBoughtName(), "LABOR_GREEN_POTION_ITEM");
    for (std::size_t i = 0; i < ScreenLabor::ROW_COUNT; ++i) {
        EXPECT_FALSE(row(i).buyButton()->visible()) << i;
    }
}

TEST_F(Labor, AnItemTheGrapesDoNotCoverOrAnUnknownItemChangesNothing) {
    enter({{"grapes", 4}, {"gold", 1}}, true);
    // The events are dispatched directly because no button leads here: the blue potion costs 5
    // with 4 grapes at hand, so its button is hidden, and the second name is no item. No frame is
    // stepped afterwards, so the header's own refresh cannot get into the posted list.
    for (const char* item : {"LABOR_BLUE_POTION_ITEM", "LABOR_SHINY_ITEM"}) {
        BuyInLaborEvent event(item);
        labor().dispatchEvent(event);
    }
    EXPECT_EQ(gameData().grapesAmount(), 4);
    EXPECT_EQ(gameData().goldAmount(), 1);
    EXPECT_FALSE(gameData().potionFreezIsActive());
    EXPECT_TRUE(posted.empty());
    EXPECT_FALSE(gameData().trackingData().potionBoughtName().has_value());
    EXPECT_TRUE(newPlaybacks().empty());
}

// The tutorial rule on entering the laboratory. Accuracy's first level costs 3 coins.
struct EntryArrowCase {
    const char* name;
    int accuracyLvl, gold, grapes;
    std::optional<bool> tutorialCompleated;
    // In the order of arrowsShown, empty when no arrow is due.
    std::vector<std::string> expected;
};

void PrintTo(const EntryArrowCase& c, std::ostream* os) {
    *os << c.name;
}

class LaborEntryArrows : public Labor, public ::testing::WithParamInterface<EntryArrowCase> {};

TEST_P(LaborEntryArrows, ShowTheArrowTheStateAsksFor) {
    const EntryArrowCase& c = GetParam();
    enter({{"accuracy_lvl", c.accuracyLvl}, {"gold", c.gold}, {"grapes", c.grapes}}, c.tutorialCompleated);
    EXPECT_EQ(arrowsShown(), c.expected);
}

// The coins arrow needs both too few coins and a grape to turn into coins. At exactly 3 coins the
// forge arrow takes over, without any grapes. Once Accuracy is bought or the tutorial is
// completed, neither appears, however few the coins.
INSTANTIATE_TEST_SUITE_P(
    Rule, LaborEntryArrows,
    ::testing::Values(EntryArrowCase{"CoinsShortWithGrapes", 0, 2, 3, false, {"buy coins"}},
                      EntryArrowCase{"CoinsShortWithoutGrapes", 0, 2, 0, false, {}},
                      EntryArrowCase{"CoinsAtTheAccuracyPrice", 0, 3, 0, false, {"go to forge"}},
                      EntryArrowCase{"AccuracyBought", 1, 0, 3, false, {}},
                      EntryArrowCase{"TutorialCompleted", 0, 0, 3, true, {}}),
    [](const ::testing::TestParamInfo<EntryArrowCase>& info) { return std::string(info.param.name); });

TEST_F(Labor, ArrowsLeadToTheJuiceThenToTheForgeAndAreNotShownTwice) {
    enter({{"gold", 0}, {"grapes", 4}}, false);
    ScreenLabor& l = labor();
    EXPECT_THAT(arrowsShown(), ElementsAre("buy coins"));
    EXPECT_DOUBLE_EQ(l.tutArrowBuyCoins()->x(), TABLE_X + LaborRow::ROW_WIDTH - 20);
    EXPECT_DOUBLE_EQ(l.tutArrowBuyCoins()->y(), row(0).y() - 5);
    EXPECT_DOUBLE_EQ(l.tutArrowBuyCoins()->rotation(), std::numbers::pi / 2);

    buy(0); // 5 coins reach the Accuracy price
    EXPECT_THAT(arrowsShown(), ElementsAre("go to forge"));
    // Five right of the forge button, whose right edge is at 324 + 200. The half turn makes the
    // arrow point back at the button.
    EXPECT_DOUBLE_EQ(l.tutArrowGoToForge()->x(), 324 + 200 + 5);
    EXPECT_DOUBLE_EQ(l.tutArrowGoToForge()->y(), l.forgeButton()->y() + 30);
    EXPECT_DOUBLE_EQ(l.tutArrowGoToForge()->rotation(), std::numbers::pi);
    EXPECT_TRUE(l.tutArrowGoToForge()->isMoving());

    // The rule asks for the forge arrow again, which takes it off; it is made only once per visit.
    buy(0);
    EXPECT_TRUE(arrowsShown().empty());
}

// On entry, the same state of no coins and no grapes brings no arrow at all. During a visit the
// rule only acts when one of its two conditions holds, so an arrow already shown is left alone.
TEST_F(Labor, AnArrowStaysWhenAPurchaseLeavesNeitherCondition) {
    enter({{"gold", 0}, {"grapes", 2}}, false);
    ASSERT_THAT(arrowsShown(), ElementsAre("buy coins"));
    buy(1); // no grapes and no coins left
    EXPECT_EQ(gameData().grapesAmount(), 0);
    EXPECT_THAT(arrowsShown(), ElementsAre("buy coins"));
}

TEST_F(Labor, GalleryOpensOnASkinNotOwnedAndShowsEachFramesState) {
    // A new player owns the start hero and the blue hero.
    enter({{"grapes", 44}}, true);
    FramesGalleryComponent& g = gallery();
    ASSERT_EQ(g.pageCount(), 7);
    // The glide to the first page began with the fade into the laboratory.
    EXPECT_TRUE(g.container()->isScrolling());
    step(60);
    for (std::size_t i = 0; i < SkinUtil::CATALOGUE_ORDER.size(); ++i) {
        EXPECT_EQ(frame(i).frameSkinData()->heroSkin_Id(), SkinUtil::CATALOGUE_ORDER[i]);
    }
    EXPECT_FALSE(shownFrame().frameSkinData()->isOwn());
    EXPECT_TRUE(g.leftButton()->visible());
    // Seven pages end at index 6, where the right button disappears. The opening page is read from
    // the gallery and not assumed.
    EXPECT_EQ(g.rightButton()->visible(), g.pagerIndex() < 6);
    EXPECT_DOUBLE_EQ(g.container()->horizontalScrollPosition(), g.pagerIndex() * PAGE);
    EXPECT_FALSE(g.container()->isScrolling());
    // Nothing was chosen by opening on it.
    EXPECT_FALSE(gameData().changeSkin());

    // The first two frames of the catalogue are the start hero and the blue hero. An owned frame
    // has its icon, 72 wide, centred in the 405 of the frame at x 166.5, and none of the price
    // parts exist.
    for (std::size_t i : {std::size_t{0}, std::size_t{1}}) {
        FrameSprite& owned = frame(i);
        ASSERT_TRUE(owned.ownIcon());
        EXPECT_DOUBLE_EQ(owned.ownIcon()->x(), (405 - 72) / 2.0);
        EXPECT_DOUBLE_EQ(owned.ownIcon()->y(), 155);
        EXPECT_FALSE(owned.prizeBG() || owned.prizeLabel() || owned.grapesIcon() || owned.buyButton());
    }
    // One grape short of 45: price and grapes icon, no buy button.
    FrameSprite& skull = frame(4);
    EXPECT_FALSE(skull.ownIcon());
    ASSERT_TRUE(skull.prizeBG() && skull.prizeLabel() && skull.grapesIcon());
    EXPECT_FALSE(skull.buyButton());
    EXPECT_EQ(skull.prizeLabel()->text(), "45");
    EXPECT_DOUBLE_EQ(skull.prizeBG()->x(), 405 / 2.0 - 36);
    EXPECT_DOUBLE_EQ(skull.prizeLabel()->x(), skull.prizeBG()->x() + skull.prizeBG()->width() / 2);
    EXPECT_DOUBLE_EQ(skull.prizeLabel()->y(), 175);
    EXPECT_DOUBLE_EQ(skull.frameLine()->y(), -15);
    expectRect(skull.soundButton()->getBounds(&skull), 335, 30, 40, 40);
}

TEST_F(Labor, PagingGlidesInOneSecondAndChoosesOnlyOwnedSkinsWornAtTheMainMenu) {
    enter({{"grapes", 0}, {"heroSkin_Id", std::string("HERO_ID_START_HERO")}}, true);
    step(60);
    FramesGalleryComponent& g = gallery();
    const int start = g.pagerIndex();
    // The gallery opens on a skin not owned, and the two owned ones hold indexes 0 and 1, so there
    // is a page to the left to glide to.
    ASSERT_GE(start, 2);
    press(*g.leftButton());
    EXPECT_EQ(g.pagerIndex(), start - 1);
    EXPECT_TRUE(g.container()->isScrolling());
    // The press and these steps make 59 frames, one short of the full second. The next single step
    // ends the glide.
    step(58); // one frame went with the press
    EXPECT_TRUE(g.container()->isScrolling());
    step();
    EXPECT_FALSE(g.container()->isScrolling());
    EXPECT_DOUBLE_EQ(g.container()->horizontalScrollPosition(), (start - 1) * PAGE);

    pageTo(1); // the blue hero, owned: chosen
    EXPECT_FALSE(g.leftButton()->visible() && g.pagerIndex() == 0);
    EXPECT_TRUE(gameData().changeSkin());
    EXPECT_EQ(gameData().changeToSkinId(), "HERO_ID_BLUE_HERO");
    pageTo(0);
    EXPECT_FALSE(g.leftButton()->visible());
    EXPECT_EQ(gameData().changeToSkinId(), "HERO_ID_START_HERO");
    pageTo(1);
    pageTo(2); // the imp, not owned: the blue hero stays chosen
    EXPECT_EQ(gameData().changeToSkinId(), "HERO_ID_BLUE_HERO");
    // Paging only notes the wish. The hero actually worn stays the same until the main menu is
    // reached, which takes the wish over and clears the flag.
    EXPECT_EQ(gameData().actualSkinId(), "HERO_ID_START_HERO");

    press(*labor().homeButton());
    waitUntilIdleOn("ScreenMainMenue");
    EXPECT_EQ(gameData().actualSkinId(), "HERO_ID_BLUE_HERO");
    EXPECT_FALSE(gameData().changeSkin());
}

// The skin on show costs all 45 grapes, so this also covers the exact price. With nothing left,
// the other unowned frames lose their buy buttons, and the bought one swaps its price parts for
// the owned icon.
TEST_F(Labor, BuyingASkinAtItsExactPriceOwnsAndChoosesItAndTakesTheOtherBuyButtons) {
    enter({{"grapes", 45}}, true);
    step(60);
    posted.clear(); // the header's own refresh each second
    FrameSprite& shown = shownFrame();
    const std::string id = shown.frameSkinData()->heroSkin_Id();
    for (std::size_t i = 2; i < 7; ++i) {
        EXPECT_TRUE(frame(i).buyButton()) << i;
    }
    press(*shown.buyButton());
    EXPECT_EQ(gameData().grapesAmount(), 0);
    EXPECT_TRUE(SkinUtil::isOwned(id, gameData().ownSkinList()));
    EXPECT_TRUE(gameData().changeSkin());
    EXPECT_EQ(gameData().changeToSkinId(), id);
    EXPECT_EQ(gameData().trackingData().skinUnlockedName(), id);
    EXPECT_THAT(posted, ElementsAre("SAVE_GRAPES_VALUE", "SAVE_OWN_SKIN_LIST", "TRACK_SKIN_UNLOCK_EVENT"));
    // A skin purchase plays the same sound as a potion, but on the reserved channel instead of a
    // free one.
    EXPECT_THAT(newPlaybacks(),
                ElementsAre(std::pair{std::string("sounds/Buy_Potion_SFX.mp3"), Channel::Reserved}));
    EXPECT_EQ(saved("grapes"), 0);
    ASSERT_TRUE(shown.ownIcon());
    EXPECT_FALSE(shown.prizeBG() || shown.prizeLabel() || shown.grapesIcon() || shown.buyButton());
    for (std::size_t i = 2; i < 7; ++i) {
        EXPECT_FALSE(frame(i).buyButton()) << i;
    }
    // The item rows follow the grapes, too.
    EXPECT_FALSE(row(0).buyButton()->visible());

    // Through the forge to the main menu: the new hero is worn.
    press(*labor().forgeButton());
    waitUntilIdleOn("ScreenForge");
    hub().sendNotification(ApplicationFacade::SHOW_SCREEN,
                           GameScreensConfig::getInstance().mainMenueScreenConfig());
    waitUntilIdleOn("ScreenMainMenue");
    EXPECT_EQ(gameData().actualSkinId(), id);
}

TEST_F(Labor, ASkinOwnedOrTooExpensiveIsNotSoldAndTheJumpSoundChoosesNothing) {
    enter({{"grapes", 44}}, true);
    step(60);
    posted.clear(); // the header's own refresh each second
    // Index 1 is the blue hero, already owned, and index 3 is a skin that 44 grapes do not cover.
    // Neither frame offers a buy button, so the event is sent from the frame itself with its own
    // skin data.
    for (std::size_t i : {std::size_t{1}, std::size_t{3}}) {
        frame(i).dispatchEventWith(FrameSprite::BUY_SKIN, true, frame(i).frameSkinData());
    }
    EXPECT_EQ(gameData().grapesAmount(), 44);
    EXPECT_EQ(gameData().ownSkinList().size(), 2u);
    EXPECT_TRUE(posted.empty());

    press(*shownFrame().soundButton());
    const std::string sound = shownFrame().frameSkinData()->heroSkin_Jump_SFX_Sound_Id();
    // Exactly one sound since entry: the jump sound just pressed. The two refused purchases played
    // nothing.
    ASSERT_EQ(newPlaybacks().size(), 1u);
    EXPECT_EQ(newPlaybacks()[0].second, Channel::Free);
    EXPECT_NE(newPlaybacks()[0].first.find("jumpsounds/"), std::string::npos) << sound;
    EXPECT_FALSE(gameData().changeSkin());
}

} // namespace
