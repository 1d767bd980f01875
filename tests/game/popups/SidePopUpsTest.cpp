#include "game/GameFixture.h"

#include "engine/platform/DesktopSharingService.h"
#include "engine/text/BitmapFont.h"
#include "game/AppConstants.h"
#include "game/SoundManager.h"
#include "game/TextureManager.h"
#include "game/mediators/CoreGameMediator.h"
#include "game/mediators/PopUpMediator.h"
#include "game/mediators/ShareMediator.h"
#include "game/mediators/gamecenter/GoogleGameCenterMediator.h"
#include "game/mediators/gamecenter/LocalGamesService.h"
#include "game/model/DamageTextUtil.h"
#include "game/view/popup/FBPresentPopUp.h"
#include "game/view/popup/HighScorePopUp.h"
#include "game/view/popup/LeaderboardPopUp.h"
#include "game/view/popup/PopUpPlate.h"
#include "game/view/popup/RatingQuestPopUp.h"
#include "game/view/screens/GameScreensConfig.h"
#include "game/view/screens/ScreenMainMenue.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace game;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

constexpr double HOUR_MS = 3600000;
// Tolerance for positions that come out of bounds arithmetic; values the layout assigns directly
// are compared with EXPECT_DOUBLE_EQ instead.
constexpr double EXACT = 1e-6;

// The real game at its main menu, entered from a saved game. What the side pop-ups post is recorded with
// its body, and so is what had been opened in the browser when a press was tracked.
class SidePopUps : public gametest::GameFixture {
protected:
    // The sound manager is a singleton that outlives a single test, so each test starts with a
    // fresh one.
    SidePopUps() { SoundManager::resetInstance(); }
    // The game goes before the desktop services below it.
    ~SidePopUps() override {
        // Members of this class are destroyed right after this body, but those of the base fixture
        // only later. Without the explicit reset the game held by root would still exist while
        // localGames and desktopSharing, which it may point to, are already gone.
        root.reset();
        ApplicationFacade::resetInstance();
    }

    void enter(const std::vector<std::pair<std::string, engine::StoreValue>>& save = {}) {
        spy =
            spyOn({ApplicationFacade::SHOW_POP_UP, ApplicationFacade::SHARE_CONTENT,
                   ApplicationFacade::GET_ONLINE_LEADER_BOARD, ApplicationFacade::TRACK_BUTTON_CLICKED_EVENT,
                   ApplicationFacade::SAVE_RATING_QUEST_STATE, ApplicationFacade::SHOW_SCREEN},
                  "SidePopUpSpy");
        spy->onNotification = [this](const engine::Notification& n) {
            std::string body;
            if (n.getName() == ApplicationFacade::SHOW_POP_UP) {
                body = n.bodyAs<PopUpConfigPtr>()->popUpId();
            } else if (n.getName() == ApplicationFacade::TRACK_BUTTON_CLICKED_EVENT) {
                body = n.bodyAs<std::string>();
                openedWhenTracked = urlOpener.opened();
            } else if (n.getName() == ApplicationFacade::SHOW_SCREEN) {
                body = n.bodyAs<ScreenConfigPtr>()->screenId();
            }
            posted.push_back(n.getName() + (body.empty() ? "" : " " + body));
        };
        if (!save.empty()) {
            writeSavedGame(save);
        }
        start();
        waitForIdleMenu();
    }
    void waitForIdleMenu() {
        waitUntilIdleOn("ScreenMainMenue");
        step(60); // a pop-up opened on arrival has slid in
    }
    // Leaves for the forge and comes back: the reminder checks run again.
    void revisit() {
        hub().sendNotification(ApplicationFacade::SHOW_SCREEN,
                               GameScreensConfig::getInstance().forgeScreenConfig());
        stepUntil([&] { return hub().hasMediator("ScreenForge"); }, 100);
        hub().sendNotification(ApplicationFacade::SHOW_SCREEN,
                               GameScreensConfig::getInstance().mainMenueScreenConfig());
        waitForIdleMenu();
    }
    ScreenMainMenue& menu() {
        return *std::dynamic_pointer_cast<ScreenMainMenue>(core()->navigator()->activeScreen());
    }
    PopUpMediator& presenter() {
        return *std::dynamic_pointer_cast<PopUpMediator>(hub().retrieveMediator(PopUpMediator::NAME));
    }
    template <class PopUp> std::shared_ptr<PopUp> shown() {
        return std::dynamic_pointer_cast<PopUp>(presenter().activePopUp());
    }
    void expectRect(const engine::DisplayObject& o, const engine::DisplayObject& space, double x, double y,
                    double w, double h) {
        const engine::Rectangle r = o.getBounds(&space);
        EXPECT_NEAR(r.x, x, EXACT);
        EXPECT_NEAR(r.y, y, EXACT);
        EXPECT_NEAR(r.width, w, EXACT);
        EXPECT_NEAR(r.height, h, EXACT);
    }
    // The rating quest becomes due on the first visit.
    std::vector<std::pair<std::string, engine::StoreValue>> ratingDue() {
        return {{"lastRatingQuestTime", wallClock.nowMs() - 24 * HOUR_MS - 1}};
    }

    // The desktop's services, for the tests that use them; they outlive the game, as in the program.
    LocalGamesService localGames;
    // Uses the save folder, log and clock of the base fixture, which are constructed before the
    // members of this class.
    engine::DesktopSharingService desktopSharing{saveDir.string(), log, wallClock, false};
    std::shared_ptr<gametest::SpyMediator> spy;
    // Everything the spy saw, in order of posting. Entering the menu and opening a pop-up add
    // entries too, hence the clear() before a press whose posts are compared as a whole.
    std::vector<std::string> posted;
    std::vector<std::string> openedWhenTracked;
};

TEST_F(SidePopUps, HighScoreShowsTheRecordsOnTheWornSkinsPortrait) {
    // The three saved values come back as the badge texts below: 12 and 345 unchanged, and the 7
    // monsters killed as "Lvl 7".
    enter({{"highScoreDistance", 12}, {"highScoreDamage", 345}, {"monsterKilled", 7}});
    press(*menu().highScoreButton());
    step(60);
    const auto popUp = shown<HighScorePopUp>();
    ASSERT_TRUE(popUp);
    EXPECT_EQ(presenter().activeConfig()->popUpId(), "HighScorePopUp");
    // No close notification is configured, which agrees with the later test where closing this
    // pop-up posts none of the watched notifications.
    EXPECT_FALSE(presenter().activeConfig()->closeNotificationName());
    EXPECT_EQ(popUp->titelLabel()->text(), "Highscore");
    ASSERT_TRUE(popUp->portraitImage()); // the frame of the skin worn from the start
    EXPECT_EQ(popUp->distanceItem()->label()->text(), "12");
    EXPECT_EQ(popUp->damageItem()->label()->text(), "345");
    EXPECT_EQ(popUp->levelItem()->label()->text(), "Lvl 7");

    // Portrait 30 below the title bar, the buttons 30 apart below it; badges on the portrait's corners.
    const engine::Sprite& portrait = *popUp->portrait();
    // The portrait's size comes from the skin's picture, so the positions below are worked out
    // from it instead of being fixed numbers.
    const double pw = popUp->portraitImage()->width(), ph = popUp->portraitImage()->height();
    EXPECT_DOUBLE_EQ(portrait.x(), 0);
    EXPECT_DOUBLE_EQ(portrait.y(), 45 + 30);
    expectRect(*popUp->shareButton(), *popUp, 80, 75 + ph + 30, 240, 60);
    // The sum is ph + 195. With a portrait 200 high the share button would start at 305, end at
    // 365, and this one would start at 395.
    expectRect(*popUp->onlineLaddersButton(), *popUp, 80, 75 + ph + 30 + 60 + 30, 240, 60);
    EXPECT_DOUBLE_EQ(popUp->distanceItem()->x(), 0);
    EXPECT_DOUBLE_EQ(popUp->distanceItem()->y(), 0);
    // The right edge of the badge's background, not of the whole item, must meet the portrait's
    // right edge.
    EXPECT_NEAR(popUp->damageItem()->x() + popUp->damageItem()->background()->width(), pw, EXACT);
    EXPECT_DOUBLE_EQ(popUp->damageItem()->y(), 0);
    EXPECT_NEAR(popUp->levelItem()->x() + popUp->levelItem()->width() / 2, pw / 2, EXACT);
    // The level badge is centred across the portrait, and its middle lies 8 above the bottom edge,
    // so it hangs over the edge if it is more than 16 high.
    EXPECT_NEAR(popUp->levelItem()->y() + popUp->levelItem()->height() / 2, ph - 8, EXACT);
}

TEST_F(SidePopUps, HighScoreOfANewPlayerShowsZeros) {
    enter();
    press(*menu().highScoreButton());
    const auto popUp = shown<HighScorePopUp>();
    ASSERT_TRUE(popUp);
    EXPECT_EQ(popUp->distanceItem()->label()->text(), "0");
    EXPECT_EQ(popUp->damageItem()->label()->text(), "0");
    EXPECT_EQ(popUp->levelItem()->label()->text(), "Lvl 0");
}

TEST_F(SidePopUps, HighScoreButtonsPostTheirPairEveryTimeAndTheCloseButtonLeavesTheMenuAsItWas) {
    enter();
    press(*menu().highScoreButton());
    step(60);
    const auto popUp = shown<HighScorePopUp>();
    ASSERT_TRUE(popUp);
    // Drops the entries from arriving and from opening the pop-up, so that the list below holds
    // the presses alone.
    posted.clear();
    press(*popUp->shareButton());
    press(*popUp->onlineLaddersButton());
    press(*popUp->shareButton());
    // Each press posts its action first and the tracking second. Sharing is pressed twice to show
    // that a button keeps working after its first use.
    EXPECT_THAT(posted, ElementsAre("SHARE_CONTENT", "TRACK_BUTTON_CLICKED_EVENT shareContent",
                                    "GET_ONLINE_LEADER_BOARD", "TRACK_BUTTON_CLICKED_EVENT openOnlineLadders",
                                    "SHARE_CONTENT", "TRACK_BUTTON_CLICKED_EVENT shareContent"));
    EXPECT_EQ(presenter().activePopUp(), popUp);

    posted.clear();
    press(*popUp->closeButton());
    EXPECT_FALSE(presenter().activePopUp());
    EXPECT_FALSE(hub().hasMediator(HighScorePopUp::POP_UP_ID));
    // Covers only the six notifications the spy listens to.
    EXPECT_THAT(posted, IsEmpty());
    EXPECT_TRUE(hub().hasMediator("ScreenMainMenue"));
}

TEST_F(SidePopUps, RatingQuestIsBuiltInPlaceAndItsButtonStopsTheQuestForGood) {
    // The quest opens by itself on arrival, and enter() has already stepped long enough for it to
    // slide in, so its layout can be checked at once.
    enter(ratingDue());
    const auto popUp = shown<RatingQuestPopUp>();
    ASSERT_TRUE(popUp);
    EXPECT_FALSE(presenter().activeConfig()->closeNotificationName());
    EXPECT_EQ(popUp->titelLabel()->text(), "New Quest");
    EXPECT_EQ(popUp->questLabel()->text(),
              "Deliver goods to the vendor.\n\nQuest giver: Quennet\nQuest object:\n\nDescription:\nPlease "
              "delivere the stars to the store. Write a short review and come back for your reward.\n\n"
              "Reward:\nA huge THX for supporting the game!");
    EXPECT_DOUBLE_EQ(popUp->questLabel()->x(), 0);
    EXPECT_DOUBLE_EQ(popUp->questLabel()->y(), 45 + 20);
    EXPECT_DOUBLE_EQ(popUp->starsImage()->x(), 200);
    EXPECT_DOUBLE_EQ(popUp->starsImage()->y(), 165);
    EXPECT_DOUBLE_EQ(popUp->heartsImage()->x(), 80 + 70);
    EXPECT_DOUBLE_EQ(popUp->heartsImage()->y(), 505);
    expectRect(*popUp->ratingButton(), *popUp, 80, 580, 240, 60);

    posted.clear();
    press(*popUp->ratingButton());
    EXPECT_TRUE(gameData().ratingQuestAlreadyClicked());
    EXPECT_THAT(posted, ElementsAre("SAVE_RATING_QUEST_STATE", "TRACK_BUTTON_CLICKED_EVENT ratingQuestApp"));
    EXPECT_FALSE(presenter().activePopUp());
    // The store page opens last, after the pop-up has been closed.
    EXPECT_THAT(openedWhenTracked, IsEmpty());
    EXPECT_THAT(urlOpener.opened(), ElementsAre(EXAMPLE_LINKS.ratingUrl));

    // Far longer than the 48 hours after which an unanswered quest returns in the next test; here
    // the clicked flag alone keeps it away.
    wallClock.advanceMs(1000 * HOUR_MS);
    revisit();
    EXPECT_FALSE(presenter().activePopUp());
}

TEST_F(SidePopUps, ClosingTheRatingQuestSetsNothingSoItComesBackOnSchedule) {
    enter(ratingDue());
    const auto popUp = shown<RatingQuestPopUp>();
    ASSERT_TRUE(popUp);
    press(*popUp->closeButton());
    EXPECT_FALSE(presenter().activePopUp());
    EXPECT_FALSE(gameData().ratingQuestAlreadyClicked());
    EXPECT_THAT(urlOpener.opened(), IsEmpty());

    // The first showing needed a day since the last quest; this return is checked with two days
    // and one millisecond.
    wallClock.advanceMs(48 * HOUR_MS + 1);
    revisit();
    EXPECT_TRUE(shown<RatingQuestPopUp>());
}

TEST_F(SidePopUps, OnOneVisitOnlyTheRatingQuestIsShownAndTheCommunityPresentIsLost) {
    enter({{"monsterKilled", 10}});
    // Set after the arrival, together with the old rating time, so that both reminders fall due on
    // the same next visit.
    gameData().setIsLevelUp(true);
    gameData().setLastRatingQuestTime(wallClock.nowMs() - 24 * HOUR_MS - 1);
    posted.clear();
    revisit();
    // Both were asked for, so both count as screen views; the layer dropped the second.
    std::vector<std::string> shows;
    // The revisit also records two SHOW_SCREEN entries, which are filtered out here.
    for (const std::string& p : posted) {
        if (p.starts_with("SHOW_POP_UP")) {
            shows.push_back(p);
        }
    }
    EXPECT_THAT(shows, ElementsAre("SHOW_POP_UP RatingQuestPopUp", "SHOW_POP_UP FBPresentPopUp"));
    EXPECT_TRUE(shown<RatingQuestPopUp>());
    EXPECT_TRUE(log.contains("popup FBPresentPopUp dropped"));
    EXPECT_FALSE(hub().hasMediator(FBPresentPopUp::POP_UP_ID));
    // The flag is used up although the pop-up was dropped. That is why the present is lost and not
    // merely postponed.
    EXPECT_FALSE(gameData().isLevelUp());
}

TEST_F(SidePopUps, CommunityPresentNamesTheLevelAndItsButtonOpensTheCommunityPageOnly) {
    enter({{"monsterKilled", 10}});
    gameData().setIsLevelUp(true);
    revisit();
    const auto popUp = shown<FBPresentPopUp>();
    ASSERT_TRUE(popUp);
    EXPECT_FALSE(presenter().activeConfig()->closeNotificationName());
    EXPECT_EQ(popUp->titelLabel()->text(), "Well done!");
    EXPECT_EQ(popUp->messageLabel()->text(),
              "You have reached level 10\nCongratulation!\n\n Check what's new on the Facebook page.\n Join "
              "Bobblets community to be up to date with all news, updates and new games!");
    EXPECT_DOUBLE_EQ(popUp->messageLabel()->x(), 0);
    EXPECT_DOUBLE_EQ(popUp->messageLabel()->y(), 45 + 20);
    expectRect(*popUp->communityButton(), *popUp, 80, 395, 240, 60);

    posted.clear();
    press(*popUp->communityButton());
    // Unlike the rating button, this one posts no SAVE_RATING_QUEST_STATE; the list must hold the
    // tracking entry alone.
    EXPECT_THAT(posted, ElementsAre("TRACK_BUTTON_CLICKED_EVENT facebookPage"));
    EXPECT_FALSE(presenter().activePopUp());
    EXPECT_THAT(openedWhenTracked, IsEmpty());
    EXPECT_THAT(urlOpener.opened(), ElementsAre(EXAMPLE_LINKS.favebookUrl));
    // The community button is not the rating button, though both raise the same event.
    EXPECT_FALSE(gameData().ratingQuestAlreadyClicked());

    // Nothing was saved: the present comes again at the next fifth level.
    gameData().setMonsterKilled(15);
    // The earlier visit used up the flag, so a new level alone would not bring the present back.
    gameData().setIsLevelUp(true);
    revisit();
    // Asserted, because the next line dereferences the same pointer.
    ASSERT_TRUE(shown<FBPresentPopUp>());
    EXPECT_TRUE(shown<FBPresentPopUp>()->messageLabel()->text().starts_with("You have reached level 15\n"));
}

} // namespace

// A build that sets no addresses offers none of their links, whatever the schedule says.
TEST_F(SidePopUps, WithoutAddressesNeitherReminderShowsOverAYearAndTheCommunityButtonIsHidden) {
    // Must come before enter(), so that the menu is built and the first reminder check is made
    // without any links.
    hub().setWebLinks({});
    enter(ratingDue());
    EXPECT_FALSE(menu().fBButton()->visible());
    const double firstRatingTime = gameData().lastRatingQuestTime();
    // Every round makes both reminders due by their schedules: a week is 168 hours, more than the
    // 48 that suffice elsewhere, and the level is a multiple of five, from 5 in week 1 to 260 in
    // week 52, with the level-up flag set.
    for (int week = 1; week <= 52; ++week) {
        wallClock.advanceMs(7 * 24 * HOUR_MS);
        gameData().setMonsterKilled(5 * week);
        gameData().setIsLevelUp(true);
        revisit();
        ASSERT_FALSE(presenter().activePopUp()) << "week " << week;
    }
    EXPECT_FALSE(menu().fBButton()->visible());
    // The rating schedule is left as it was.
    EXPECT_EQ(gameData().lastRatingQuestTime(), firstRatingTime);
    EXPECT_EQ(gameData().ratingQuestShownCounter(), 0);
    EXPECT_FALSE(gameData().ratingQuestAlreadyClicked());
    for (const char* id : {"RatingQuestPopUp", "FBPresentPopUp"}) {
        // A dropped pop-up is logged under "popup " and its id as well, so a missing entry shows
        // that neither was even requested, not just that neither became visible.
        EXPECT_FALSE(log.contains(std::string("popup ") + id)) << id;
    }
}

TEST_F(SidePopUps, WithAnAddressTheCommunityButtonShowsAndOpensIt) {
    enter();
    EXPECT_TRUE(menu().fBButton()->visible());
    // Pressed on the menu itself, so the page opens without any pop-up in between.
    press(*menu().fBButton());
    EXPECT_THAT(urlOpener.opened(), ElementsAre(EXAMPLE_LINKS.favebookUrl));
}

TEST_F(SidePopUps, ARatingPageThatCannotBeOpenedSaysSoAndLeavesTheQuestToCome) {
    // Makes each attempt to open an address fail until it is switched back further down.
    urlOpener.setWorks(false);
    enter(ratingDue());
    const auto popUp = shown<RatingQuestPopUp>();
    ASSERT_TRUE(popUp);
    press(*popUp->ratingButton());
    EXPECT_FALSE(presenter().activePopUp());
    // A failed opening must not count as an answered quest, otherwise the player would never be
    // asked again.
    EXPECT_FALSE(gameData().ratingQuestAlreadyClicked());
    EXPECT_TRUE(log.contains("diagnostic cannot open " + EXAMPLE_LINKS.ratingUrl + " in the browser"));
    // The saved flag was put back as well, so a restart asks again on schedule.
    auto saved = stores.open("AppData");
    // Reads the store directly instead of the running game's data, and expects a written false,
    // not a missing entry.
    EXPECT_EQ(saved->get("ratingQuestAlreadyClicked"), engine::StoreValue(false));

    urlOpener.setWorks(true);
    wallClock.advanceMs(48 * HOUR_MS + 1);
    revisit();
    const auto again = shown<RatingQuestPopUp>();
    ASSERT_TRUE(again);
    press(*again->ratingButton());
    EXPECT_TRUE(gameData().ratingQuestAlreadyClicked());
    // One entry only: the failed attempt was not added to the opener's list.
    EXPECT_THAT(urlOpener.opened(), ElementsAre(EXAMPLE_LINKS.ratingUrl));
}

// Checks the message as plain text, without entering the game. With no store address the heading
// about links disappears as well, and the text goes straight from the record sentence to "Have
// fun!".
TEST_F(SidePopUps, TheSharedTextNamesOnlyTheStorePagesThatAreSet) {
    struct Case {
        std::string ios;
        std::string android;
        std::string links;
    };
    for (const Case& c : {Case{"", "", ""}, Case{"", "https://a.example/x", "Android: https://a.example/x\n"},
                          Case{"https://i.example/y", "", "iOS: https://i.example/y\n"}}) {
        // This local string hides the fixture's member of the same name inside the loop. For the
        // Android case it becomes the heading, the one Android line and an empty line.
        const std::string stores = c.links.empty() ? "" : "Here are the links to stores:\n" + c.links + "\n";
        EXPECT_EQ(ShareMediator::shareMessage(3, 40, WebLinks{"", "", c.ios, c.android}),
                  "My Flinterpip has collected 3 shurikens and dealt 40 damage to the monsters!\n\n" +
                      stores + "Have fun!");
    }
}

// The games service of a computer: the records the game submits fill two boards in the saved game, shown in
// the leaderboard pop-up over the high score pop-up.
TEST_F(SidePopUps, TheLocalLeaderboardsKeepTheSubmittedRecordsAndShowThemOverTheHighScore) {
    // Set before the game starts; the service is a member of the fixture, so it stays alive until
    // the game has been destroyed.
    services.onlineGames = &localGames;
    enter({{"highScoreDistance", 12}, {"highScoreDamage", 3450}});
    EXPECT_FALSE(log.contains(GoogleGameCenterMediator::UNSUPPORTED_MESSAGE));
    press(*menu().highScoreButton());
    step(60);
    const auto highScore = shown<HighScorePopUp>();
    ASSERT_TRUE(highScore);
    press(*highScore->onlineLaddersButton());
    const auto board = presenter().leaderboardPopUp();
    ASSERT_TRUE(board);
    // The leaderboards are held apart from the active pop-up, so both can be open and asked for at
    // the same time.
    EXPECT_EQ(shown<HighScorePopUp>(), highScore) << "the high score pop-up stays open beneath";
    ASSERT_EQ(board->distanceRows().size(), 1u);
    EXPECT_EQ(board->distanceRows()[0].rank, "1.");
    EXPECT_EQ(board->distanceRows()[0].score, "12");
    EXPECT_EQ(board->distanceRows()[0].date, LeaderboardPopUp::dateText(wallClock.nowMs()));
    ASSERT_EQ(board->damageRows().size(), 1u);
    // The expected text comes from the game's own number formatting, so this checks that the board
    // uses it, not what the format looks like.
    EXPECT_EQ(board->damageRows()[0].score, DamageTextUtil::getFormatedNumberValue(3450));
    EXPECT_TRUE(board->distanceNewestBand());

    // Back answers the leaderboards in front, not the high score pop-up beneath.
    hub().sendNotification(ApplicationFacade::DEVICE_BACK);
    // The first back press removes only the front layer; a second one would be needed to reach the
    // pop-up beneath.
    EXPECT_FALSE(presenter().leaderboardPopUp());
    EXPECT_EQ(shown<HighScorePopUp>(), highScore);
    EXPECT_TRUE(log.contains(GoogleGameCenterMediator::VIEW_CLOSED_MESSAGE));

    // A new distance record: both records are sent again; the unchanged damage is no new entry.
    wallClock.advanceMs(24 * HOUR_MS);
    gameData().setHighScoreDistance(20);
    // Changing the record does not by itself fill the board in this test; this notification sends
    // the records to the service.
    hub().sendNotification(ApplicationFacade::UPDATE_ONLINE_LEADER_BOARD_SCORE);
    press(*highScore->onlineLaddersButton());
    const auto second = presenter().leaderboardPopUp();
    ASSERT_TRUE(second);
    ASSERT_EQ(second->distanceRows().size(), 2u);
    // The higher score stands first: 20 above the earlier 12, which is kept as a second row and
    // loses its newest mark.
    EXPECT_EQ(second->distanceRows()[0].score, "20");
    EXPECT_TRUE(second->distanceRows()[0].newest);
    EXPECT_FALSE(second->distanceRows()[1].newest);
    EXPECT_EQ(second->damageRows().size(), 1u);
    // The damage board still has its single entry from the start, which therefore remains its
    // newest.
    EXPECT_TRUE(second->damageRows()[0].newest);
    auto saved = stores.open("AppData");
    // The entries are also in the saved game under the board's id, not just in the open pop-up.
    EXPECT_EQ(saved->scores(AppConstants::DISTANCE_LEADERBOARD_ID).size(), 2u);
    // Enter closes them too, as they have no other button.
    hub().sendNotification(ApplicationFacade::DEVICE_CONFIRM);
    EXPECT_FALSE(presenter().leaderboardPopUp());
    EXPECT_EQ(shown<HighScorePopUp>(), highScore);
}

// Their plate is opaque and hides the high score pop-up beneath; the longest distance there can be is drawn
// smaller so that it stays in its column.
TEST_F(SidePopUps, TheLeaderboardsHideTheHighScoreUnderTheirPlateAndTheLongestScoreFitsItsColumn) {
    services.onlineGames = &localGames;
    {
        auto saved = stores.open("AppData");
        saved->addScore(AppConstants::DISTANCE_LEADERBOARD_ID, 9223372036854775807, wallClock.nowMs(), 10);
        saved->addScore(AppConstants::DISTANCE_LEADERBOARD_ID, 12, wallClock.nowMs(), 10);
        saved->addScore(AppConstants::DAMAGE_LEADERBOARD_ID, 2147483647, wallClock.nowMs(), 10);
        saved->flush();
    }
    enter();
    press(*menu().highScoreButton());
    step(60);
    const auto highScore = shown<HighScorePopUp>();
    ASSERT_TRUE(highScore);
    press(*highScore->onlineLaddersButton());
    const auto board = presenter().leaderboardPopUp();
    ASSERT_TRUE(board);
    ASSERT_GE(board->distanceRows().size(), 2u); // with what the game submits at the start
    EXPECT_EQ(board->distanceRows()[0].score, "9223372036854775807");

    const std::shared_ptr<PopUpPlate> plate = board->plate();
    ASSERT_TRUE(plate);
    EXPECT_EQ(board->getChildIndex(plate.get()), 0);
    EXPECT_EQ(plate->alpha(), 1);
    const engine::Rectangle onStage = plate->getBounds(&stage());
    const auto inside = [](const engine::Rectangle& inner, const engine::Rectangle& outer) {
        return inner.x >= outer.x - EXACT && inner.right() <= outer.right() + EXACT &&
               inner.y >= outer.y - EXACT && inner.bottom() <= outer.bottom() + EXACT;
    };
    // The high score pop-up beneath, all but its close button, lies under the plate.
    for (const auto& child : highScore->children()) {
        if (child != highScore->closeButton()) {
            EXPECT_TRUE(inside(child->getBounds(&stage()), onStage));
        }
    }
    // Every score's digits lie in its own box of its column, the longest drawn smaller, a short one not.
    const auto digits = [&](const engine::Label& label) {
        return label.transformationMatrixTo(&stage()).transformRect(label.textBounds());
    };
    for (const auto* column : {&board->distanceScoreLabels(), &board->damageScoreLabels()}) {
        for (const auto& label : *column) {
            SCOPED_TRACE(label->text());
            const engine::Point boxStart = board->localToGlobal({label->x(), label->y()});
            const engine::Rectangle drawn = digits(*label);
            EXPECT_GT(drawn.width, 0);
            EXPECT_GE(drawn.x, boxStart.x - EXACT);
            EXPECT_LE(drawn.right(), boxStart.x + LeaderboardPopUp::SCORE_WIDTH + EXACT);
            EXPECT_TRUE(inside(drawn, onStage));
            if (label->text().size() <= 5) {
                EXPECT_EQ(label->scaleX(), 1);
            }
        }
    }
    EXPECT_LT(board->distanceScoreLabels()[0]->scaleX(), 1);
}

TEST_F(SidePopUps, SharingOnAComputerShowsWhatItDidForThreeSeconds) {
    // Keeps the concrete type at hand, since the test later asks for the path of the last picture.
    engine::DesktopSharingService& desktop = desktopSharing;
    services.sharing = &desktop;
    enter();
    press(*menu().highScoreButton());
    step(60);
    const auto highScore = shown<HighScorePopUp>();
    ASSERT_TRUE(highScore);
    press(*highScore->shareButton());
    ASSERT_TRUE(presenter().note());
    EXPECT_EQ(presenter().noteLabel()->text(), "Picture saved to " + saveDir.string() + " \u2014 text kept");
    EXPECT_TRUE(log.contains("note Picture saved to "));
    // The picture written is the frame with the records drawn on it.
    const std::string path = desktop.lastPicturePath();
    // Stops here if there is no file, since everything after it reads and decodes that file.
    ASSERT_TRUE(std::filesystem::exists(path));
    // Binary mode keeps the PNG bytes as they are; text mode would translate line endings on some
    // platforms.
    std::ifstream file(path, std::ios::binary);
    // The extra parentheses around the first iterator keep the compiler from reading this line as
    // a function declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                          std::istreambuf_iterator<char>());
    const engine::Bitmap written = engine::BitmapFont::decodePng(bytes);
    const engine::Bitmap& frame =
        TextureManager::getInstance().getBitMapData(*gameData().skinData()->skin_Frame_Class());
    EXPECT_EQ(written.width, frame.width);
    EXPECT_EQ(written.height, frame.height);
    // Same size but different pixels: the picture is based on the frame, yet something has been
    // drawn on it. What was drawn is not compared.
    EXPECT_NE(written.pixels, frame.pixels);
    // A second share writes a second picture.
    step(60);
    press(*highScore->shareButton());
    // The second picture gets a path of its own, and the first file must still be there
    // afterwards.
    EXPECT_NE(desktop.lastPicturePath(), path);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_TRUE(std::filesystem::exists(desktop.lastPicturePath()));
    // The note must still be up after 170 steps and gone after 190, which brackets the three
    // seconds. By the first check 230 steps have passed since the first share, so the time runs
    // from the second one.
    step(170);
    EXPECT_TRUE(presenter().note());
    step(20);
    EXPECT_FALSE(presenter().note());
}
