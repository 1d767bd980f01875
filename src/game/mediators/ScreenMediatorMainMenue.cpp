#include "game/mediators/ScreenMediatorMainMenue.h"

#include "engine/core/Saturating.h"
#include "engine/platform/DeviceSettings.h"
#include "game/AppConstants.h"
#include "game/ApplicationFacade.h"
#include "game/SoundManager.h"
#include "game/model/DataProxy.h"
#include "game/model/MonsterUtil.h"
#include "game/model/TutorialUtil.h"
#include "game/view/popup/FBPresentPopUp.h"
#include "game/view/popup/RatingQuestPopUp.h"
#include "game/view/screens/GameScreensConfig.h"

namespace game {

GameData& ScreenMediatorMainMenue::gameData() {
    return DataProxy::of(ApplicationFacade::getInstance());
}

void ScreenMediatorMainMenue::onRegister() {
    listenToButtons();
    sendNotification(ApplicationFacade::UPDATE_RESOURCES_HEADER);
    const GameData& data = gameData();
    if (data.skinData()) {
        view()->setUpForSkin(*data.skinData());
    }
    // The monster is set only when the record found has an image class; otherwise the view's
    // monster is left as it is.
    const MonsterData monster = MonsterUtil::getMonsterDataForId(data.monsterId().value_or(""));
    if (monster.monsterImageClass() != nullptr) {
        view()->setUpForMonster(*monster.monsterImageClass());
    }
    applyTutorialRule();
    view()->isSoundMuted(gameData().isMuted());
    // Without a community page there is nothing for its button to open.
    view()->fBButton()->setVisible(!ApplicationFacade::getInstance().webLinks().favebookUrl.empty());
    // The checks are independent: when both are due on one arrival, two pop-up notifications go
    // out, the rating request first.
    checkRatingQuest();
    checkFBPresent();
}

void ScreenMediatorMainMenue::listenToButtons() {
    listenToView(ScreenMainMenue::PLAY_GAME,
                 [this](engine::Event&) { sendNotification(ApplicationFacade::START_GAME); });
    showScreenOn(ScreenMainMenue::GO_TO_FORGE, &GameScreensConfig::forgeScreenConfig);
    showScreenOn(ScreenMainMenue::GO_TO_LABOR, &GameScreensConfig::laborScreenConfig);
    listenToView(ScreenMainMenue::GO_TO_HIGH_SCORE, [this](engine::Event&) {
        sendNotification(ApplicationFacade::CREATE_AND_SHOW_HIGH_SCORE_POP_UP);
    });
    listenToView(ScreenMainMenue::MUTE_SOUND, [this](engine::Event&) { setSoundMuted(true, "muteSound"); });
    listenToView(ScreenMainMenue::UN_MUTE_SOUND,
                 [this](engine::Event&) { setSoundMuted(false, "unMuteSound"); });
    listenToView(ScreenMainMenue::GO_TO_FACEBOOK, [this](engine::Event&) { openCommunityPage(); });
}

void ScreenMediatorMainMenue::setSoundMuted(bool muted, const char* trackedButton) {
    gameData().setIsMuted(muted);
    SoundManager::getInstance().setMuteStatus(muted);
    // The device keeps the switch for the next start, apart from the saved game.
    if (engine::DeviceSettings* settings = ApplicationFacade::getInstance().services().settings) {
        settings->setSoundMuted(muted);
    }
    view()->isSoundMuted(muted);
    sendNotification(ApplicationFacade::TRACK_BUTTON_CLICKED_EVENT, std::string(trackedButton));
}

void ScreenMediatorMainMenue::openCommunityPage() {
    ApplicationFacade& hub = ApplicationFacade::getInstance();
    hub.openWebPage(hub.webLinks().favebookUrl);
    sendNotification(ApplicationFacade::TRACK_BUTTON_CLICKED_EVENT, std::string("facebookPage"));
}

// Leads a new player to the first Base Damage upgrade, then to the first Accuracy upgrade (through the
// laboratory's coin juice when the coins fall short); once both are bought the arrows are gone for the run.
void ScreenMediatorMainMenue::applyTutorialRule() {
    GameData& data = gameData();
    if (data.isTutorialCompleated()) {
        sendNotification(ApplicationFacade::SHOW_INTERSTITIAL);
        return;
    }
    switch (TutorialUtil::getTutorialStep(data)) {
    case TutorialUtil::TutorialStep::UpgradeDamage:
    case TutorialUtil::TutorialStep::UpgradeAccuracy:
        view()->activeForgeTutorialArrow();
        break;
    case TutorialUtil::TutorialStep::BuyCoinsInLabor:
        view()->activeLaborTutorialArrow();
        break;
    case TutorialUtil::TutorialStep::BothUpgradesBought:
        data.setIsTutorialCompleated(true);
        view()->removeAllTutorialArrows();
        break;
    case TutorialUtil::TutorialStep::None:
        break;
    }
}

// The rating request waits 24 hours more after every showing, until the player follows its link.
void ScreenMediatorMainMenue::checkRatingQuest() {
    GameData& data = gameData();
    // Without a rating page the quest is never offered, and its schedule is left as it is.
    if (data.ratingQuestAlreadyClicked() || ApplicationFacade::getInstance().webLinks().ratingUrl.empty()) {
        return;
    }
    const double now = ApplicationFacade::getInstance().services().wallClock.nowMs();
    // The wait grows with the number of showings and is counted from the latest one. With an
    // offset of 24 hours, no showing yet gives 24 * 1 hours, or 86400000 ms, and two showings give
    // 24 * 3 = 72 hours. The counter becomes a double before 1 is added, so a counter at its upper
    // limit can't overflow.
    const double wait = MS_PER_HOUR * AppConstants::RATING_QUEST_POPUP_HOUR_OFFSET *
                        (static_cast<double>(data.ratingQuestShownCounter()) + 1);
    // The comparison is strict: at the very millisecond the wait ends, the request is not yet
    // shown.
    if (now > data.lastRatingQuestTime() + wait) {
        openRatingQuest();
        // Time and counter are both updated before the save is requested, as together they set the
        // next wait.
        data.setLastRatingQuestTime(now);
        data.setRatingQuestShownCounter(
            engine::saturatingAdd<std::int32_t>(data.ratingQuestShownCounter(), 1));
        sendNotification(ApplicationFacade::SAVE_RATING_QUEST_STATE);
    }
}

// The congratulation comes on the return from a fight that killed the monster of every fifth level.
void ScreenMediatorMainMenue::checkFBPresent() {
    GameData& data = gameData();
    // The congratulation points to the community page; without one it is never shown.
    if (ApplicationFacade::getInstance().webLinks().favebookUrl.empty()) {
        return;
    }
    // Level 5 leaves remainder 0 and qualifies, level 7 leaves 2 and does not. Zero kills also
    // leave 0, so there the level-up flag alone holds the message back. Clearing the flag after
    // the showing keeps a later arrival at the same level from repeating it.
    if (data.monsterKilled() % FB_PRESENT_LEVEL_STEP == 0 && data.isLevelUp()) {
        openFBPresent(fbPresentMessage(data.monsterKilled()));
        data.setIsLevelUp(false);
    }
}

std::string ScreenMediatorMainMenue::fbPresentMessage(std::int32_t level) {
    return "You have reached level " + std::to_string(level) +
           "\nCongratulation!\n\n Check what's new on the Facebook page.\n Join Bobblets community to be up "
           "to "
           "date with all news, updates and new games!";
}

void ScreenMediatorMainMenue::openRatingQuest() {
    auto popUp = std::make_shared<RatingQuestPopUp>();
    popUp->setTitel(RatingQuestPopUp::TITEL);
    sendNotification(ApplicationFacade::SHOW_POP_UP, RatingQuestPopUp::createConfig(popUp));
}

void ScreenMediatorMainMenue::openFBPresent(const std::string& message) {
    auto popUp = std::make_shared<FBPresentPopUp>();
    popUp->setTitel(FBPresentPopUp::TITEL);
    popUp->addMessage(message);
    sendNotification(ApplicationFacade::SHOW_POP_UP, FBPresentPopUp::createConfig(popUp));
}

} // namespace game
