#include "game/GameFixture.h"

#include "art/ArtClasses.h"
#include "engine/platform/DeviceSettings.h"
#include "game/AppConstants.h"
#include "game/SoundManager.h"
#include "game/autoplay/Autoplayer.h"
#include "game/autoplay/MainMenuAutoplay.h"
#include "game/mediators/CoreGameMediator.h"
#include "game/mediators/PopUpMediator.h"
#include "game/mediators/ScreenMediatorMainMenue.h"
#include "game/model/ShurikenUtil.h"
#include "game/view/popup/FBPresentPopUp.h"
#include "game/view/screens/GameScreensConfig.h"
#include "game/view/screens/ScreenMainMenue.h"

#include <gmock/gmock.h>

#include <map>
#include <numbers>

using namespace game;
using ::testing::ElementsAre;

namespace {

// Kept as a double, like the stored times it is compared with; 72 * HOUR_MS + 1 is 259200001,
// which a double holds exactly, so the one-millisecond rows of the rating table are not blurred by
// rounding.
constexpr double HOUR_MS = 3600000;

enum class Arrow { None, Forge, Labor };

// Used for the failure text of the tutorial test, where the bare enum value would say little.
// There is no default branch, so a compiler can warn when a new Arrow value is not handled; None
// leaves the switch and takes the final return.
const char* arrowName(Arrow a) {
    switch (a) {
    case Arrow::Forge:
        return "forge";
    case Arrow::Labor:
        return "laboratory";
    case Arrow::None:
        break;
    }
    return "none";
}

// The main menu of the real game, entered from a saved game prepared before the start.
class MainMenuBase : public gametest::GameFixture {
protected:
    // The sound player outlives a game in this process; a new game starts with it as a new run would.
    explicit MainMenuBase(int pixelWidth = 640, int pixelHeight = 960)
        : GameFixture(pixelWidth, pixelHeight) {
        SoundManager::resetInstance();
    }

    void enter(const std::vector<std::pair<std::string, engine::StoreValue>>& save = {}) {
        spy = spyOn({ApplicationFacade::START_GAME, ApplicationFacade::SHOW_SCREEN,
                     ApplicationFacade::CREATE_AND_SHOW_HIGH_SCORE_POP_UP,
                     ApplicationFacade::TRACK_BUTTON_CLICKED_EVENT, ApplicationFacade::SHOW_INTERSTITIAL,
                     ApplicationFacade::SAVE_RATING_QUEST_STATE, ApplicationFacade::UPDATE_RESOURCES_HEADER});
        spy->onNotification = [this](const engine::Notification& n) {
            std::string body;
            if (n.getName() == ApplicationFacade::SHOW_SCREEN) {
                body = n.bodyAs<ScreenConfigPtr>()->screenId();
            } else if (n.getName() == ApplicationFacade::TRACK_BUTTON_CLICKED_EVENT) {
                body = n.bodyAs<std::string>();
                openedWhenTracked = urlOpener.opened();
            }
            if (n.getName() != ApplicationFacade::UPDATE_RESOURCES_HEADER) {
                posted.push_back(n.getName() + (body.empty() ? "" : " " + body));
            }
        };
        if (!save.empty()) {
            writeSavedGame(save);
        }
        start();
        waitForIdleMenu();
    }
    void waitForIdleMenu() { waitUntilIdleOn("ScreenMainMenue"); }
    ScreenMainMenue& menu() {
        auto screen = std::dynamic_pointer_cast<ScreenMainMenue>(core()->navigator()->activeScreen());
        EXPECT_TRUE(screen);
        return *screen;
    }
    // Leaves for the forge and comes back: a new menu screen with a new mediator.
    void revisit() {
        hub().sendNotification(ApplicationFacade::SHOW_SCREEN,
                               GameScreensConfig::getInstance().forgeScreenConfig());
        stepUntil([&] { return hub().hasMediator("ScreenForge"); }, 100);
        hub().sendNotification(ApplicationFacade::SHOW_SCREEN,
                               GameScreensConfig::getInstance().mainMenueScreenConfig());
        waitForIdleMenu();
    }
    // Leaves wherever the game is for the menu once the current change has finished.
    void backToMenu() {
        stepUntil([&] { return !changing(); }, 100);
        if (!hub().hasMediator("ScreenMainMenue")) {
            hub().sendNotification(ApplicationFacade::SHOW_SCREEN,
                                   GameScreensConfig::getInstance().mainMenueScreenConfig());
        }
        waitForIdleMenu();
    }
    Arrow arrowShown() {
        ScreenMainMenue& m = menu();
        const bool forge = m.tutArrowForge() && m.tutArrowForge()->parent() == &m;
        const bool labor = m.tutArrowLabor() && m.tutArrowLabor()->parent() == &m;
        EXPECT_FALSE(forge && labor);
        return forge ? Arrow::Forge : labor ? Arrow::Labor : Arrow::None;
    }
    engine::Rectangle boundsOf(const engine::DisplayObject& o) { return o.getBounds(&menu()); }

    // Null until enter() has run.
    std::shared_ptr<gametest::SpyMediator> spy;
    // What was posted, with the body's screen id or text; the header's redraws are left out.
    std::vector<std::string> posted;
    std::vector<std::string> openedWhenTracked;
};

class MainMenu : public MainMenuBase {};

// Pictures shown at their own size are cut to whole texture pixels, so they may come out up to half a unit
// smaller than their nominal size; buttons are sized exactly.
constexpr double EXACT = 1e-6;
constexpr double PICTURE = 0.5;

// The one tolerance applies to position as well as size, because a picture cut to whole pixels and
// placed by its centre or bottom edge also moves its top left corner slightly.
void expectRect(const engine::Rectangle& r, double x, double y, double w, double h,
                double tolerance = EXACT) {
    EXPECT_NEAR(r.x, x, tolerance);
    EXPECT_NEAR(r.y, y, tolerance);
    EXPECT_NEAR(r.width, w, tolerance);
    EXPECT_NEAR(r.height, h, tolerance);
}

TEST_F(MainMenu, FreshGameShowsEveryElementInPlaceWithTheHeroAndMonsterOnTheirRamps) {
    enter();
    ScreenMainMenue& m = menu();
    ASSERT_DOUBLE_EQ(m.screenWidth(), 640);
    ASSERT_DOUBLE_EQ(m.screenHeight(), 960);
    struct Case {
        const char* name;
        const engine::DisplayObject* element;
        double x, y, w, h;
        double tolerance = EXACT;
    };
    // Positions are for a stage of 640 by 960. Vertical values hang on the middle or the bottom:
    // the title is at 480 - 181.55 / 2 - 300 = 89.225, the play button at 480 - 90 = 390, the
    // ramps at 960 - 300 = 660. The hero stands on the left ramp with its left edge at 165 / 1.8,
    // about 91.67; the monster is centred on x = 530, so its left edge is at 497.275. Mute and
    // unmute share one place and are both children of the menu; visibility alone decides between
    // them.
    const Case cases[] = {
        {"title", m.titleImage().get(), 60, 89.225, 500, 181.55, PICTURE},
        {"play", m.startButton().get(), 220, 390, 200, 200},
        {"forge", m.forgeButton().get(), 140, 310, 100, 100},
        {"laboratory", m.laborButton().get(), 430, 372, 80, 80},
        {"high score", m.highScoreButton().get(), 270, 840, 100, 100},
        {"mute", m.soundMuteButton().get(), 140, 880, 60, 60},
        {"unmute", m.soundUnMuteButton().get(), 140, 880, 60, 60},
        {"community", m.fBButton().get(), 440, 880, 60, 60},
        {"left ramp", m.leftRamp().get(), 0, 660, 165, 300},
        {"right ramp", m.rightRamp().get(), 475, 660, 165, 300},
        // A fresh game wears the blue ninja (70 x 52.15) and meets the start monster (65.45 x 142.5).
        {"hero", m.heroImage().get(), 165 / 1.8, 660 - 52.15, 70, 52.15, PICTURE},
        {"monster", m.monsterImage().get(), 475 + 55 - 65.45 / 2, 660 - 142.5, 65.45, 142.5, PICTURE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Checked before the element is used below; a missing element ends the whole test, and the
        // trace names it.
        ASSERT_NE(c.element, nullptr);
        EXPECT_EQ(c.element->parent(), &m);
        expectRect(boundsOf(*c.element), c.x, c.y, c.w, c.h, c.tolerance);
    }
    // The bounds cannot show the mirroring, since they come out with a positive width whichever
    // way the ramp faces. The sign of the scale is what tells.
    EXPECT_LT(m.rightRamp()->scaleX(), 0); // mirrored
    EXPECT_FALSE(m.leftRamp()->touchable());
    EXPECT_FALSE(m.heroImage()->touchable());
    EXPECT_FALSE(m.monsterImage()->touchable());
    // The sound is on: only the mute button is shown. No monster killed yet: no arrow.
    EXPECT_TRUE(m.soundMuteButton()->visible());
    EXPECT_FALSE(m.soundUnMuteButton()->visible());
    EXPECT_EQ(arrowShown(), Arrow::None);
    // Nothing is due on a fresh install, and the header was asked to show this screen's values.
    EXPECT_EQ(spy->count(ApplicationFacade::SAVE_RATING_QUEST_STATE), 0);
    EXPECT_FALSE(log.contains("popup RatingQuestPopUp"));
    EXPECT_FALSE(log.contains("popup FBPresentPopUp"));
    // A lower bound, because the number of redraws during startup is not part of what is tested.
    EXPECT_GE(spy->count(ApplicationFacade::UPDATE_RESOURCES_HEADER), 1);
}

class MainMenuTall : public MainMenuBase {
protected:
    // A 9:16 screen instead of the 2:3 of the default fixture. The width stays 640 units, so the
    // extra room appears only as stage height.
    MainMenuTall() : MainMenuBase(1080, 1920) {}
};

TEST_F(MainMenuTall, LayoutFollowsTheStageHeight) {
    enter({{"heroSkin_Id", "HERO_ID_WITCH"}, {"monsterId", "MONSTER_ID_4_BROTHERS_MONSTER"}});
    ScreenMainMenue& m = menu();
    // Read from the screen, then checked against 640 * 1920 / 1080, about 1137.8, with one unit of
    // slack for rounding. The expectations below use the real value, so that rounding does not
    // reach them: the play button lands at about 568.9 - 90 = 478.9.
    const double h = m.screenHeight();
    ASSERT_NEAR(h, 640.0 * 1920 / 1080, 1);
    expectRect(boundsOf(*m.startButton()), 220, h / 2 - 90, 200, 200);
    expectRect(boundsOf(*m.titleImage()), 60, h / 2 - 181.55 / 2 - 300, 500, 181.55, PICTURE);
    expectRect(boundsOf(*m.highScoreButton()), 270, h - 120, 100, 100);
    expectRect(boundsOf(*m.fBButton()), 440, h - 80, 60, 60);
    expectRect(boundsOf(*m.rightRamp()), 475, h - 300, 165, 300);
    // The saved skin and monster are the ones shown.
    expectRect(boundsOf(*m.heroImage()), 165 / 1.8, h - 300 - art::Hero_Witch.height, art::Hero_Witch.width,
               art::Hero_Witch.height, PICTURE);
    // The monster keeps its centre at x = 530 whatever its width, so a wider picture moves the
    // left edge and not the middle.
    const double monsterWidth = art::ID_4_BrothersMonster.width;
    expectRect(boundsOf(*m.monsterImage()), 530 - monsterWidth / 2,
               h - 300 - art::ID_4_BrothersMonster.height, monsterWidth, art::ID_4_BrothersMonster.height,
               PICTURE);
}

// The tutorial rule, one fresh game per row.
struct TutorialCase {
    // Becomes part of the test's name, so it has to be unique in the table and made of letters and
    // digits.
    const char* name;
    int damageLvl, accuracyLvl;
    int goldOverPrice; // gold relative to the price of the upgrade that row is about
    int grapes, killed;
    Arrow expected;
    // Whether the tutorial counts as completed once the menu is idle.
    bool completes;
};

class MainMenuTutorial : public MainMenuBase, public ::testing::WithParamInterface<TutorialCase> {};

TEST_P(MainMenuTutorial, ShowsAtMostTheOneArrowTheRuleAsksFor) {
    const TutorialCase& c = GetParam();
    // While damage is at level 0 the rule looks at the damage price, whatever the accuracy level;
    // after that it looks at the price of the next accuracy level. The row with damage 0 and
    // accuracy 2 therefore gets its gold from the level 0 damage price.
    const std::string_view stat =
        c.damageLvl == 0 ? ShurikenUtil::TITEL_DAMAGE : ShurikenUtil::TITEL_ACCURACY;
    // Taking the price from the game keeps the rows on the exact boundary when prices change: an
    // offset of 0 is just enough gold and -1 is one coin short.
    const int gold =
        ShurikenUtil::getUpgradePrice(stat, c.damageLvl == 0 ? 0 : c.accuracyLvl) + c.goldOverPrice;
    enter({{"gold", gold},
           {"grapes", c.grapes},
           {"monsterKilled", c.killed},
           {"damage_lvl", c.damageLvl},
           {"accuracy_lvl", c.accuracyLvl}});
    EXPECT_EQ(arrowShown(), c.expected) << arrowName(arrowShown());
    EXPECT_EQ(gameData().isTutorialCompleated(), c.completes);
    // Holds for the completing row as well: the visit that completes the tutorial does not yet ask
    // for the interstitial.
    EXPECT_EQ(spy->count(ApplicationFacade::SHOW_INTERSTITIAL), 0);
    ScreenMainMenue& m = menu();
    if (c.expected == Arrow::Forge) {
        // Tip just left of the forge button's middle, pointing right at it, swinging.
        EXPECT_DOUBLE_EQ(m.tutArrowForge()->x(), m.forgeButton()->x() - 10);
        EXPECT_DOUBLE_EQ(m.tutArrowForge()->y(), m.forgeButton()->y() + 50);
        EXPECT_DOUBLE_EQ(m.tutArrowForge()->rotation(), 0);
        EXPECT_TRUE(m.tutArrowForge()->isMoving());
    } else if (c.expected == Arrow::Labor) {
        // Tip just above the laboratory button's middle, pointing down at it.
        EXPECT_DOUBLE_EQ(m.tutArrowLabor()->x(), m.laborButton()->x() + 40);
        EXPECT_DOUBLE_EQ(m.tutArrowLabor()->y(), m.laborButton()->y() - 10);
        EXPECT_DOUBLE_EQ(m.tutArrowLabor()->rotation(), std::numbers::pi / 2);
        EXPECT_TRUE(m.tutArrowLabor()->isMoving());
    }
}

// The rows pin each condition from both sides. Gold alone gives no arrow before the first kill;
// the exact price gives the forge arrow and one coin less takes it away. The laboratory arrow
// needs a grape and damage already upgraded: five grapes with damage at 0 still show nothing.
INSTANTIATE_TEST_SUITE_P(
    Rule, MainMenuTutorial,
    ::testing::Values(TutorialCase{"RichButNoMonsterKilled", 0, 0, 1000, 5, 0, Arrow::None, false},
                      TutorialCase{"FirstKillWithTheBaseDamagePrice", 0, 0, 0, 0, 1, Arrow::Forge, false},
                      TutorialCase{"FirstKillOneCoinShort", 0, 0, -1, 5, 1, Arrow::None, false},
                      TutorialCase{"AccuracyBoughtFirstStillLeadsToBaseDamage", 0, 2, 0, 0, 3, Arrow::Forge,
                                   false},
                      TutorialCase{"BaseDamageDoneWithTheAccuracyPrice", 1, 0, 0, 0, 2, Arrow::Forge, false},
                      TutorialCase{"AccuracyOneCoinShortWithAGrape", 1, 0, -1, 1, 2, Arrow::Labor, false},
                      TutorialCase{"AccuracyOneCoinShortWithoutGrapes", 1, 0, -1, 0, 2, Arrow::None, false},
                      TutorialCase{"BothUpgradedCompletesTheTutorial", 2, 1, 1000, 9, 4, Arrow::None, true}),
    [](const ::testing::TestParamInfo<TutorialCase>& info) { return std::string(info.param.name); });

TEST_F(MainMenu, CompletedTutorialSkipsTheRuleAndAsksForTheInterstitialOnLaterVisits) {
    // The save holds no completion flag; both levels being at least 1 is enough for the tutorial
    // to count as completed by the time the menu is idle.
    enter({{"gold", 500}, {"monsterKilled", 3}, {"damage_lvl", 1}, {"accuracy_lvl", 1}});
    ASSERT_TRUE(gameData().isTutorialCompleated());
    EXPECT_EQ(spy->count(ApplicationFacade::SHOW_INTERSTITIAL), 0);
    // A state that would show the forge arrow, were the rule still applied.
    gameData().shurikenData().setAccuracy_lvl(0);
    revisit();
    // Each later visit adds exactly one request, so the count goes from 0 to 1 and then to 2.
    EXPECT_EQ(spy->count(ApplicationFacade::SHOW_INTERSTITIAL), 1);
    EXPECT_EQ(arrowShown(), Arrow::None);
    revisit();
    EXPECT_EQ(spy->count(ApplicationFacade::SHOW_INTERSTITIAL), 2);
}

TEST_F(MainMenu, EachButtonPostsItsRequest) {
    enter();
    struct Case {
        const char* name;
        // A getter rather than a button, because the menu may be a new object for each row; it is
        // called only after backToMenu() has brought the current one up. The lambdas capture
        // nothing, so they convert to plain function pointers.
        std::shared_ptr<engine::Button> (*button)(ScreenMainMenue&);
        const char* expected;
    };
    // Play has to stay last: the list is cleared for each row, and the check after the loop reads
    // what the final row left in it.
    const Case cases[] = {
        {"forge", [](ScreenMainMenue& m) { return m.forgeButton(); }, "SHOW_SCREEN ScreenForge"},
        {"laboratory", [](ScreenMainMenue& m) { return m.laborButton(); }, "SHOW_SCREEN ScreenLabor"},
        {"high score", [](ScreenMainMenue& m) { return m.highScoreButton(); },
         "CREATE_AND_SHOW_HIGH_SCORE_POP_UP"},
        {"community", [](ScreenMainMenue& m) { return m.fBButton(); },
         "TRACK_BUTTON_CLICKED_EVENT facebookPage"},
        {"play", [](ScreenMainMenue& m) { return m.startButton(); }, "START_GAME"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backToMenu();
        posted.clear();
        press(*c.button(menu()));
        ASSERT_FALSE(posted.empty());
        // Only the first entry is compared, since one press can lead to more requests, as play
        // does when the navigator goes on to show the next screen.
        EXPECT_EQ(posted.front(), c.expected);
        hub().sendNotification(ApplicationFacade::CLOSE_THIS_POP_UP); // the high score pop-up covers the menu
    }
    // Play goes on to the gate run through the navigator.
    EXPECT_THAT(posted, ElementsAre("START_GAME", "SHOW_SCREEN ScreenInGame"));
    // The community page was opened in the browser before the press was tracked, and only then.
    EXPECT_THAT(openedWhenTracked, ElementsAre(EXAMPLE_LINKS.favebookUrl));
    EXPECT_THAT(urlOpener.opened(), ElementsAre(EXAMPLE_LINKS.favebookUrl));
}

TEST_F(MainMenu, MuteSurvivesAScreenChange) {
    enter();
    ASSERT_FALSE(SoundManager::getInstance().isMuted());
    press(*menu().soundMuteButton());
    EXPECT_TRUE(gameData().isMuted());
    EXPECT_TRUE(SoundManager::getInstance().isMuted());
    EXPECT_FALSE(menu().soundMuteButton()->visible());
    EXPECT_TRUE(menu().soundUnMuteButton()->visible());

    // A weak pointer, so that the test itself does not keep the old screen alive. Once it has
    // expired, the button states below must come from a new menu that read the stored setting, not
    // from leftovers of the old one.
    const std::weak_ptr<engine::DisplayObject> before = core()->navigator()->activeScreen();
    press(*menu().forgeButton());
    backToMenu();
    ASSERT_TRUE(before.expired()); // a new screen
    EXPECT_TRUE(SoundManager::getInstance().isMuted());
    EXPECT_FALSE(menu().soundMuteButton()->visible());
    EXPECT_TRUE(menu().soundUnMuteButton()->visible());

    press(*menu().soundUnMuteButton());
    EXPECT_FALSE(gameData().isMuted());
    EXPECT_FALSE(SoundManager::getInstance().isMuted());
    EXPECT_TRUE(menu().soundMuteButton()->visible());
    EXPECT_FALSE(menu().soundUnMuteButton()->visible());
    // The list is not cleared after enter(), so this exact match also shows that the first menu
    // visit posted none of the recorded requests.
    EXPECT_THAT(posted, ElementsAre("TRACK_BUTTON_CLICKED_EVENT muteSound", "SHOW_SCREEN ScreenForge",
                                    "SHOW_SCREEN ScreenMainMenue", "TRACK_BUTTON_CLICKED_EVENT unMuteSound"));
}

TEST_F(MainMenu, TheSoundSwitchComesFromTheDeviceAndGoesBackToItNeverIntoTheSavedGame) {
    engine::RecordingDeviceSettings settings;
    services.settings = &settings;
    // What the saved game holds on disk, read through a connection of its own.
    const auto savedGame = [&] {
        auto store = stores.open("AppData");
        std::map<std::string, engine::StoreValue> values;
        for (const std::string& key : store->keys()) {
            values.emplace(key, *store->get(key));
        }
        return values;
    };
    const auto quit = [&] {
        root.reset();
        ApplicationFacade::resetInstance();
        TextureManager::resetInstance();
        SoundManager::resetInstance();
    };
    enter(); // sound on, left alone
    quit();
    const auto untouched = savedGame();
    ASSERT_FALSE(untouched.empty());

    // The device kept the sound off: the next game starts silent and shows the unmute button.
    settings.muted = true;
    enter();
    EXPECT_TRUE(SoundManager::getInstance().isMuted());
    EXPECT_TRUE(gameData().isMuted());
    EXPECT_TRUE(menu().soundUnMuteButton()->visible());
    EXPECT_FALSE(menu().soundMuteButton()->visible());
    EXPECT_EQ(settings.changes, 0); // reading it is no change

    press(*menu().soundUnMuteButton());
    EXPECT_FALSE(settings.muted);
    press(*menu().soundMuteButton());
    EXPECT_TRUE(settings.muted);
    EXPECT_EQ(settings.changes, 2);
    quit();
    EXPECT_EQ(savedGame(), untouched);
}

// The rating schedule, one fresh game per row: a request is due strictly after 24 h times the number of
// the request since the last one.
struct RatingCase {
    const char* name;
    // Requests shown so far. The next one is number shownCounter + 1, so a counter of 2 means
    // waiting longer than 3 * 24 = 72 hours.
    int shownCounter;
    double sinceLastMs;
    // A player who followed an earlier request is not asked again, however long ago that was.
    bool alreadyClicked;
    bool due;
};

class MainMenuRating : public MainMenuBase, public ::testing::WithParamInterface<RatingCase> {};

TEST_P(MainMenuRating, RequestComesOnItsStretchingSchedule) {
    const RatingCase& c = GetParam();
    // Read before the game starts and later compared exactly with the stored time, so the due rows
    // rely on the fixture's clock standing still while the menu opens.
    const double now = wallClock.nowMs();
    enter({{"ratingQuestShownCounter", c.shownCounter},
           {"lastRatingQuestTime", now - c.sinceLastMs},
           {"ratingQuestAlreadyClicked", c.alreadyClicked}});
    // A due request has to do four things together: show the pop-up, save once, raise the counter
    // by one and move the last time to now. When it is not due, the stored values must stay
    // exactly as they were saved.
    EXPECT_EQ(log.contains("popup RatingQuestPopUp shown"), c.due);
    EXPECT_EQ(spy->count(ApplicationFacade::SAVE_RATING_QUEST_STATE), c.due ? 1 : 0);
    EXPECT_EQ(gameData().ratingQuestShownCounter(), c.shownCounter + (c.due ? 1 : 0));
    EXPECT_DOUBLE_EQ(gameData().lastRatingQuestTime(), c.due ? now : now - c.sinceLastMs);
}

// The pairs sit on both sides of the limit: exactly 24 or 72 hours is still too early, and one
// millisecond more is due.
INSTANTIATE_TEST_SUITE_P(
    Schedule, MainMenuRating,
    ::testing::Values(RatingCase{"FirstExactly24Hours", 0, 24 * HOUR_MS, false, false},
                      RatingCase{"FirstOneMsLater", 0, 24 * HOUR_MS + 1, false, true},
                      RatingCase{"ThirdExactly72Hours", 2, 72 * HOUR_MS, false, false},
                      RatingCase{"ThirdOneMsLater", 2, 72 * HOUR_MS + 1, false, true},
                      RatingCase{"NeverAgainOnceFollowed", 0, 1000 * HOUR_MS, true, false}),
    [](const ::testing::TestParamInfo<RatingCase>& info) { return std::string(info.param.name); });

TEST_F(MainMenu, CommunityPresentComesOnEveryFifthLevelReachedInAFight) {
    // Counts over the whole log, which is not cleared between visits. Later checks therefore
    // compare with an earlier count instead of expecting zero.
    const auto presentsShown = [&] {
        return std::count_if(log.lines().begin(), log.lines().end(), [](const std::string& line) {
            return line.ends_with("popup FBPresentPopUp shown");
        });
    };
    enter({{"monsterKilled", 10}});
    EXPECT_EQ(presentsShown(), 0); // level 10 from the save, not from a fight
    // Stands in for a level gained in a fight; together with a level divisible by five it brings
    // the present on the next menu visit.
    gameData().setIsLevelUp(true);
    revisit();
    EXPECT_GT(presentsShown(), 0);
    auto popUps = std::dynamic_pointer_cast<PopUpMediator>(hub().retrieveMediator(PopUpMediator::NAME));
    auto present = std::dynamic_pointer_cast<FBPresentPopUp>(popUps->activePopUp());
    ASSERT_TRUE(present);
    EXPECT_TRUE(present->messageLabel()->text().starts_with("You have reached level 10\n"));
    // Showing the present uses up the flag, so the same level does not bring it again.
    EXPECT_FALSE(gameData().isLevelUp());
    hub().sendNotification(ApplicationFacade::CLOSE_THIS_POP_UP);
    const auto shownAtTen = presentsShown();

    // 11 is not a multiple of five: no present appears, and the flag stays set because nothing
    // used it up.
    gameData().setMonsterKilled(11);
    gameData().setIsLevelUp(true);
    revisit();
    EXPECT_EQ(presentsShown(), shownAtTen);
    EXPECT_TRUE(gameData().isLevelUp());

    EXPECT_EQ(ScreenMediatorMainMenue::fbPresentMessage(15),
              "You have reached level 15\nCongratulation!\n\n Check what's new on the Facebook page.\n Join "
              "Bobblets community to be up to date with all news, updates and new games!");
}

TEST_F(MainMenu, AutoplayerPressesPlayOnceTheMenuIsIdle) {
    enter();
    Autoplayer player(services, 11);
    // Runs once per frame. The player's own frame always runs, but the menu's part runs only while
    // the menu is the active screen and no change is in progress, so idle frames are counted on a
    // usable menu.
    const auto autoplay = [&] {
        player.frame();
        if (auto m = std::dynamic_pointer_cast<ScreenMainMenue>(core()->navigator()->activeScreen());
            m && !changing()) {
            MainMenuAutoplay::frame(player, *m);
        }
    };
    // One frame short of the idle time nothing may have been pressed. The 40 further frames leave
    // room for the press to go through, and a count of exactly one also rules out a second press.
    step(static_cast<int>(MainMenuAutoplay::IDLE_FRAMES) - 1, autoplay);
    EXPECT_EQ(spy->count(ApplicationFacade::START_GAME), 0);
    step(40, autoplay);
    EXPECT_EQ(spy->count(ApplicationFacade::START_GAME), 1);
    EXPECT_TRUE(log.contains("autoplay main menu: play"));
}

} // namespace
