// The three platform services: analytics reports, leaderboards with sign-in, and sharing the records.
#include "GameFixture.h"

#include "engine/platform/DesktopSharingService.h"
#include "game/AppConstants.h"
#include "game/mediators/GoogleAnalitiscMediator.h"
#include "game/mediators/ShareMediator.h"
#include "game/mediators/gamecenter/GoogleGameCenterMediator.h"
#include "game/view/popup/ArenaTutorialPopUp.h"
#include "game/view/screens/GameScreensConfig.h"

#include <gmock/gmock.h>

#include <fstream>

using namespace game;
using engine::RecordingAnalyticsService;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

namespace {

using Report = RecordingAnalyticsService::Report;

// The platform services here are recording ones supplied by the base fixture, so a test posts a
// notification and then reads what the game asked of the service. The helpers take over the
// repeated steps of reaching the menu, posting and filtering the log.
class Services : public gametest::GameFixture {
protected:
    // Starts the game and waits for the main menu, with the worn skin's pictures drawn.
    void startToMainMenu() {
        start();
        stepUntil([&] { return hub().hasMediator("ScreenMainMenue"); }, 600);
        // A fatal assertion returns only from the function it stands in, so a failure here ends
        // this helper while the calling test goes on to its next line.
        ASSERT_TRUE(hub().hasMediator("ScreenMainMenue"));
    }
    // std::any keeps the exact type put into it. Callers therefore wrap a literal in std::string:
    // a bare literal would be stored as const char*, and a cast to std::string would fail.
    void post(const std::string& name, std::any body = {}) { hub().sendNotification(name, std::move(body)); }
    std::vector<std::string> diagnostics() const {
        std::vector<std::string> found;
        for (const std::string& line : log.lines()) {
            // Lines that mention a sound are left out, so what the sound player reports cannot
            // upset the exact lists the tests expect. The rest keep the order of the log, which
            // lets ElementsAre check order as well as content.
            if (line.find(" diagnostic ") != std::string::npos && line.find(" sound") == std::string::npos) {
                found.push_back(line);
            }
        }
        return found;
    }
    // Each call builds a new pop-up with its own configuration, so two posts in one test carry two
    // separate pop-ups. The title is set first because the pointer is then moved into the
    // configuration.
    static PopUpConfigPtr tutorialPopUp() {
        auto popUp = std::make_shared<ArenaTutorialPopUp>();
        popUp->setTitel(ArenaTutorialPopUp::TITEL);
        return ArenaTutorialPopUp::createConfig(std::move(popUp));
    }
};

TEST_F(Services, AnalyticsMakesItsTrackerAndReportsEveryNotificationOfItsTable) {
    startToMainMenu();
    // Reaching the menu has to make exactly one tracker, with no further call from the test.
    EXPECT_THAT(analytics.trackers(), ElementsAre(AppConstants::GA_TRACKING_ID));
    EXPECT_THAT(diagnostics(), IsEmpty());
    // Each case holds the action that provokes a report and the single report it must give. In the
    // expected reports the first text is empty for a view and names the event otherwise; the last
    // field is filled only where a level is reported.
    struct Case {
        const char* name;
        std::function<void()> act;
        Report expected;
    };
    const Case cases[] = {
        {"screen",
         [&] { post(ApplicationFacade::SHOW_SCREEN, GameScreensConfig::getInstance().forgeScreenConfig()); },
         {"", "ScreenForge", std::nullopt, std::nullopt}},
        {"button",
         [&] { post(ApplicationFacade::TRACK_BUTTON_CLICKED_EVENT, std::string("shareContent")); },
         {"BUTTON_CLICKED_EVENT", "BUTTON_CLICKED_shareContent", std::nullopt, std::nullopt}},
        {"level up, the third kill",
         [&] {
             // The notification carries no body, so the number has to be in the game data before
             // it is posted. With 3 kills the report reads LEVEL_UP_3 and also has 3 as its value.
             gameData().setMonsterKilled(3);
             post(ApplicationFacade::TRACK_LEVEL_UP_EVENT);
         },
         {"LEVEL_UP_EVENT", "LEVEL_UP_3", std::nullopt, 3}},
        {"digging",
         [&] { post(ApplicationFacade::TRACK_DIGGING_EVENT, std::string("Digging_Started_4")); },
         {"DIGGING_EVENT", "DIGGING_EVENT_Digging_Started_4", std::nullopt, std::nullopt}},
        {"upgrade, Accuracy to level 2",
         [&] {
             // Name and level travel through the tracking data, not the body, and must both be set
             // before the post. "Accuracy" and 2 are joined to UPGRADE_Accuracy_2, and the 2 is
             // repeated as the value.
             gameData().trackingData().setShurikenUpgradeName("Accuracy");
             gameData().trackingData().setShurikenUpgradeLevel(2);
             post(ApplicationFacade::TRACK_SHURIKEN_UPGRADE_EVENT);
         },
         {"SHURIKEN_UPGRADE_EVENT", "UPGRADE_Accuracy_2", std::nullopt, 2}},
        {"skin",
         [&] {
             // Same path through the tracking data, but a skin has no level, so the value of the
             // report stays empty.
             gameData().trackingData().setSkinUnlockedName("HERO_ID_SKULL");
             post(ApplicationFacade::TRACK_SKIN_UNLOCK_EVENT);
         },
         {"SKIN_UNLOCK_EVENT", "SKIN_UNLOCKED_HERO_ID_SKULL", std::nullopt, std::nullopt}},
        {"potion",
         [&] {
             gameData().trackingData().setPotionBoughtName("LABOR_RED_POTION_ITEM");
             post(ApplicationFacade::TRACK_POTION_BUY_EVENT);
         },
         {"POTION_BUY_EVENT", "POTION_BUY_LABOR_RED_POTION_ITEM", std::nullopt, std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing drops what start-up and the earlier cases reported. The one-element match below
        // then proves two things: the action reports the right thing, and it reports it just once.
        analytics.clearReports();
        c.act();
        EXPECT_THAT(analytics.reports(), ElementsAre(c.expected));
    }
}

TEST_F(Services, AnalyticsReportsAPopUpAlsoWhenTheOpenOneMakesTheLayerDropIt) {
    startToMainMenu();
    analytics.clearReports();
    post(ApplicationFacade::SHOW_POP_UP, tutorialPopUp());
    // The first pop-up is still open when this one is posted. The report depends on the
    // notification and not on the pop-up being shown, so two equal views are expected.
    post(ApplicationFacade::SHOW_POP_UP, tutorialPopUp());
    const Report view{"", "ArenaTutorialPopUp", std::nullopt, std::nullopt};
    EXPECT_THAT(analytics.reports(), ElementsAre(view, view));
}

TEST_F(Services, LeaderboardsSignInOnTheFirstPressAndSubmitAndShowOnTheSecond) {
    startToMainMenu();
    // The records are set before the first press, so that the empty submissions below come from
    // the missing sign-in and not from missing scores.
    gameData().setHighScoreDistance(12);
    gameData().setHighScoreDamage(345);
    auto spy = spyOn({ApplicationFacade::SAVE_ALREADY_SINGED_IN_GAME_CENTER});
    EXPECT_EQ(onlineGames.creations(), 1);
    // A fresh player is not signed in: nothing is asked of the service at start-up.
    EXPECT_EQ(onlineGames.signInRequests(), 0);

    // The first press only starts the sign-in. Submitting and showing the boards wait for a later
    // press, even after the sign-in succeeds.
    post(ApplicationFacade::GET_ONLINE_LEADER_BOARD);
    EXPECT_EQ(onlineGames.signInRequests(), 1);
    EXPECT_THAT(onlineGames.submissions(), IsEmpty());
    EXPECT_EQ(onlineGames.leaderboardViews(), 0);
    // A record made while signed out is not queued.
    post(ApplicationFacade::UPDATE_ONLINE_LEADER_BOARD_SCORE);
    EXPECT_THAT(onlineGames.submissions(), IsEmpty());

    // The request stays open until the test answers it. Success sets the flag in the game data and
    // sends one notification to save it, which is what a later start relies on.
    onlineGames.finishSignIn(true);
    EXPECT_TRUE(gameData().wasAlredySingedInGameCenter());
    EXPECT_EQ(spy->count(ApplicationFacade::SAVE_ALREADY_SINGED_IN_GAME_CENTER), 1);
    // The sign-in opens no view by itself.
    EXPECT_EQ(onlineGames.leaderboardViews(), 0);

    post(ApplicationFacade::GET_ONLINE_LEADER_BOARD);
    using Score = std::pair<std::string, std::int32_t>;
    // One press submits both records, distance before damage, and opens one view. The sign-in
    // count below stays at 1 because the player is already signed in.
    EXPECT_THAT(onlineGames.submissions(), ElementsAre(Score{AppConstants::DISTANCE_LEADERBOARD_ID, 12},
                                                       Score{AppConstants::DAMAGE_LEADERBOARD_ID, 345}));
    EXPECT_EQ(onlineGames.leaderboardViews(), 1);
    EXPECT_EQ(onlineGames.signInRequests(), 1);

    // A new record submits both again.
    gameData().setHighScoreDamage(400);
    post(ApplicationFacade::UPDATE_ONLINE_LEADER_BOARD_SCORE);
    // The recorded submissions add up: two from the second press and two from this update make 4.
    // The check is fatal because entries 2 and 3 are read next. The unchanged distance of 12 is
    // sent again along with the new damage of 400.
    ASSERT_EQ(onlineGames.submissions().size(), 4u);
    EXPECT_EQ(onlineGames.submissions()[2], (Score{AppConstants::DISTANCE_LEADERBOARD_ID, 12}));
    EXPECT_EQ(onlineGames.submissions()[3], (Score{AppConstants::DAMAGE_LEADERBOARD_ID, 400}));

    onlineGames.dismissLeaderboards();
    EXPECT_TRUE(log.contains("view closed."));
    // Signing out keeps the flag, so the next start signs in again.
    onlineGames.signOut();
    EXPECT_TRUE(log.contains("player signed out."));
    EXPECT_TRUE(gameData().wasAlredySingedInGameCenter());
}

TEST_F(Services, AFailedSignInIsLoggedAndChangesNothing) {
    startToMainMenu();
    auto spy = spyOn({ApplicationFacade::SAVE_ALREADY_SINGED_IN_GAME_CENTER});
    post(ApplicationFacade::GET_ONLINE_LEADER_BOARD);
    onlineGames.finishSignIn(false);
    // Exactly one diagnostic is expected; together with the flag and the notification count below
    // it shows that a failure leaves a log line and no saved state.
    EXPECT_THAT(diagnostics(), ElementsAre(HasSubstr("something went wrong signing in.")));
    EXPECT_FALSE(gameData().wasAlredySingedInGameCenter());
    EXPECT_EQ(spy->count(ApplicationFacade::SAVE_ALREADY_SINGED_IN_GAME_CENTER), 0);
    // The next press asks to sign in again and still submits nothing.
    post(ApplicationFacade::GET_ONLINE_LEADER_BOARD);
    // One request from the first press and one from this press. The failure does not block another
    // attempt, and the player still counts as signed out.
    EXPECT_EQ(onlineGames.signInRequests(), 2);
    EXPECT_THAT(onlineGames.submissions(), IsEmpty());
    EXPECT_EQ(onlineGames.leaderboardViews(), 0);
}

TEST_F(Services, APlayerWhoSignedInBeforeIsSignedInAgainAtStart) {
    // The saved game has to be written before start(), which reads it. The request is then already
    // made when start() returns, without any press or wait for the menu.
    writeSavedGame({{"wasalredySingedInGameCenter", engine::StoreValue(true)}});
    start();
    EXPECT_EQ(onlineGames.signInRequests(), 1);
}

TEST_F(Services, ShareSendsTheRecordsTheFramePictureAndAQuarterOfTheScreen) {
    startToMainMenu();
    gameData().setHighScoreDistance(12);
    gameData().setHighScoreDamage(345);
    post(ApplicationFacade::SHARE_CONTENT);
    // Fatal, because the first share is read right after it.
    ASSERT_EQ(sharing.shares().size(), 1u);
    const auto& share = sharing.shares()[0];
    EXPECT_EQ(share.subject, "Highscore:");
    EXPECT_EQ(share.message,
              std::string("My Flinterpip has collected 12 shurikens and dealt 345 damage to the "
                          "monsters!\n\nHere are the links to stores:\niOS: ") +
                  EXAMPLE_LINKS.iosDownloadUrl + "\nAndroid: " + EXAMPLE_LINKS.androidDownloadUrl +
                  "\n\nHave fun!");
    EXPECT_FALSE(share.isHtml);
    // The fixture's display is 640 × 960 pixels.
    EXPECT_EQ(share.anchorX, 160);
    EXPECT_EQ(share.anchorY, 240);
    // The worn skin's frame, as the texture registry drew it, with the records drawn on it.
    ASSERT_TRUE(gameData().skinData());
    const ArtClass* frameArt = gameData().skinData()->skin_Frame_Class();
    ASSERT_NE(frameArt, nullptr);
    const engine::Bitmap& frame = TextureManager::getInstance().getBitMapData(*frameArt);
    // Rules out an empty frame, for which the size comparisons below would hold without proving
    // anything.
    EXPECT_GT(frame.width, 0);
    EXPECT_EQ(share.image.width, frame.width);
    EXPECT_EQ(share.image.height, frame.height);
    // Equal size but different pixels: the records are drawn on a copy, and the registry's own
    // frame stays without them.
    EXPECT_NE(share.image.pixels, frame.pixels);
    // Other records give another picture.
    gameData().setHighScoreDamage(346);
    // The picture is built directly here, without a second share. Changing the damage from 345 to
    // 346 must be enough to alter the pixels, and the service is still created only once.
    EXPECT_NE(ShareMediator::recordsPicture(gameData()).pixels, share.image.pixels);
    EXPECT_EQ(sharing.creations(), 1);
}

TEST_F(Services, ANewPlayerSharesZeroAndZero) {
    // The message is built from its arguments alone, so no game has to be started. Zero is written
    // out like any other number.
    EXPECT_THAT(ShareMediator::shareMessage(0, 0, EXAMPLE_LINKS),
                HasSubstr("My Flinterpip has collected 0 shurikens and dealt 0 damage to the monsters!\n\n"));
}

TEST_F(Services, UnsupportedServicesWriteOneLineEachAndIgnoreEverythingAfter) {
    // Support is switched off before the game starts, because the diagnostics are expected by the
    // time the menu is up.
    analytics.setSupported(false);
    onlineGames.setSupported(false);
    sharing.setSupported(false);
    // With this flag a supported service would be asked to sign in at start. Here it makes the
    // zero sign-in requests below a real check.
    writeSavedGame({{"wasalredySingedInGameCenter", engine::StoreValue(true)}});
    startToMainMenu();
    // The order is part of the check: leaderboards, then analytics, then sharing, one line each.
    EXPECT_THAT(diagnostics(), ElementsAre(HasSubstr(GoogleGameCenterMediator::UNSUPPORTED_MESSAGE),
                                           HasSubstr("Google Anaytics only works on iOS or Android."),
                                           HasSubstr(ShareMediator::UNSUPPORTED_MESSAGE)));
    // Marks the end of the start-up log, so that the loop at the end looks only at lines written
    // by the posts that follow.
    const std::size_t lines = log.lines().size();
    post(ApplicationFacade::SHOW_POP_UP, tutorialPopUp());
    post(ApplicationFacade::TRACK_BUTTON_CLICKED_EVENT, std::string("shareContent"));
    post(ApplicationFacade::TRACK_LEVEL_UP_EVENT);
    post(ApplicationFacade::TRACK_POTION_BUY_EVENT);
    post(ApplicationFacade::GET_ONLINE_LEADER_BOARD);
    post(ApplicationFacade::UPDATE_ONLINE_LEADER_BOARD_SCORE);
    post(ApplicationFacade::SIGN_IN_TO_GAME_CENTER);
    post(ApplicationFacade::SHARE_CONTENT);
    EXPECT_THAT(analytics.trackers(), IsEmpty());
    EXPECT_THAT(analytics.reports(), IsEmpty());
    EXPECT_EQ(onlineGames.creations(), 0);
    EXPECT_EQ(onlineGames.signInRequests(), 0);
    EXPECT_EQ(onlineGames.leaderboardViews(), 0);
    EXPECT_THAT(onlineGames.submissions(), IsEmpty());
    EXPECT_EQ(sharing.creations(), 0);
    EXPECT_THAT(sharing.shares(), IsEmpty());
    EXPECT_EQ(diagnostics().size(), 3u);
    // Only the pop-up layer speaks of the pop-up; none of the three services writes a line.
    for (std::size_t i = lines; i < log.lines().size(); ++i) {
        EXPECT_THAT(log.lines()[i], HasSubstr("popup")) << log.lines()[i];
    }
}

TEST_F(Services, TheDesktopKeepsTheMessageAndWritesEveryShareToANewDatedPicture) {
    engine::DesktopSharingService desktop(saveDir.string(), log, wallClock, false);
    engine::Bitmap picture(3, 2);
    picture.fill(0x336699, 255);
    std::vector<std::string> notes;
    std::vector<std::string> paths;
    // Two shares in the same second and a third one later.
    for (double later : {0.0, 300.0, 61000.0}) {
        // The steps add up: the shares fall at 0, 0.3 and 61.3 seconds after the clock's first
        // reading. The last one is more than a minute on, so its dated name has to differ.
        wallClock.advanceMs(later);
        notes.push_back(desktop.shareMessageWithImage(
            "Highscore:", ShareMediator::shareMessage(12, 345, EXAMPLE_LINKS), false, picture, 1, 1));
        paths.push_back(desktop.lastPicturePath());
    }
    EXPECT_THAT(desktop.keptMessage(), HasSubstr("Highscore:\nMy Flinterpip has collected 12 shurikens"));
    // The note names the folder and not the file, so it is the same for all three shares although
    // their pictures have different names.
    EXPECT_THAT(notes, Each("Picture saved to " + saveDir.string() + " \u2014 text kept"));
    const std::string first = std::filesystem::path(paths[0]).filename().string();
    EXPECT_THAT(first, StartsWith(engine::DesktopSharingService::PICTURE_PREFIX));
    EXPECT_THAT(first, EndsWith(".png"));
    // Dropping the last 4 characters removes ".png", so a first name of x.png must be followed by
    // x-2.png. The counter keeps the second share from overwriting the first.
    EXPECT_EQ(std::filesystem::path(paths[1]).filename().string(),
              first.substr(0, first.size() - 4) + "-2.png");
    EXPECT_NE(paths[2], paths[0]);
    for (const std::string& path : paths) {
        std::ifstream png(path, std::ios::binary);
        // Zeroed, so that a missing or too short file leaves zeros that fail the comparison
        // instead of undefined content.
        char magic[4] = {};
        png.read(magic, 4);
        // A PNG file starts with a byte that is not a letter, followed by the letters PNG, so the
        // comparison begins at the second byte.
        EXPECT_EQ(std::string(magic + 1, 3), "PNG") << path;
        EXPECT_TRUE(log.contains("share: picture written to " + path));
    }
}

} // namespace
