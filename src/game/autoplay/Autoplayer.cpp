#include "game/autoplay/Autoplayer.h"

#include "engine/core/Saturating.h"
#include "engine/display/Stage.h"
#include "game/ApplicationFacade.h"
#include "game/autoplay/ArenaAutoplay.h"
#include "game/autoplay/ArenaFinishedAutoplay.h"
#include "game/autoplay/ForgeAutoplay.h"
#include "game/autoplay/GateRunAutoplay.h"
#include "game/autoplay/HighScoreAutoplay.h"
#include "game/autoplay/InGameFailAutoplay.h"
#include "game/autoplay/LaborAutoplay.h"
#include "game/autoplay/MainMenuAutoplay.h"
#include "game/mediators/CoreGameMediator.h"
#include "game/mediators/PopUpMediator.h"
#include "game/view/popup/ArenaTutorialPopUp.h"
#include "game/view/popup/FBPresentPopUp.h"
#include "game/view/popup/HighScorePopUp.h"
#include "game/view/popup/InGameFailPopUp.h"
#include "game/view/popup/RatingQuestPopUp.h"
#include "game/view/screens/ScreenArena.h"
#include "game/view/screens/ScreenForge.h"
#include "game/view/screens/ScreenInGame.h"
#include "game/view/screens/ScreenLabor.h"
#include "game/view/screens/ScreenMainMenue.h"

namespace game {

Autoplayer::Autoplayer(engine::Services& services, std::uint64_t seed) : services_(services), random_(seed) {}

void Autoplayer::frame() {
    ApplicationFacade& hub = ApplicationFacade::getInstance();
    auto core = std::dynamic_pointer_cast<CoreGameMediator>(hub.retrieveMediator(CoreGameMediator::NAME));
    auto popUps = std::dynamic_pointer_cast<PopUpMediator>(hub.retrieveMediator(PopUpMediator::NAME));
    if (!core || !core->navigator() || (popUps && popUps->loadingPopUp())) {
        return; // still starting
    }
    const std::shared_ptr<const engine::DisplayObject> shown =
        popUps && popUps->activePopUp()
            ? std::shared_ptr<const engine::DisplayObject>(popUps->activePopUp())
            : std::shared_ptr<const engine::DisplayObject>(core->navigator()->activeScreen());
    const engine::DisplayObject* showing = shown.get();
    // A screen is told from the last one by its life, not by its place in memory: a new screen often gets
    // the very place of the one discarded just before it, and is still a new screen.
    if (shown != lastScreen_.lock()) {
        lastScreen_ = shown;
        framesOnScreen_ = 0;
    } else {
        ++framesOnScreen_;
    }
    if (core->blackLayer() && core->blackLayer()->visible()) {
        return; // a screen change is under way: nothing can be pressed
    }
    // Each screen's and pop-up's way of playing.
    if (auto menu = std::dynamic_pointer_cast<ScreenMainMenue>(core->navigator()->activeScreen());
        menu && showing == menu.get()) {
        runCounted_ = false;
        MainMenuAutoplay::frame(*this, *menu);
    }
    const std::shared_ptr<BasePopUp> popUp = popUps ? popUps->activePopUp() : nullptr;
    if (auto result = std::dynamic_pointer_cast<ArenaFinishedPopUp>(popUp);
        result && showing == result.get()) {
        ArenaFinishedAutoplay::frame(*this, *result);
    } else if (auto tutorial = std::dynamic_pointer_cast<ArenaTutorialPopUp>(popUp);
               tutorial && showing == tutorial.get()) {
        ArenaAutoplay::tutorial(*this, *tutorial);
    } else if (auto arena = std::dynamic_pointer_cast<ScreenArena>(core->navigator()->activeScreen());
               arena && showing == arena.get()) {
        ArenaAutoplay::frame(*this, *arena);
    } else if (auto failPopUp = std::dynamic_pointer_cast<InGameFailPopUp>(popUp);
               failPopUp && showing == failPopUp.get()) {
        InGameFailAutoplay::frame(*this, *failPopUp);
    } else if (auto run = std::dynamic_pointer_cast<ScreenInGame>(core->navigator()->activeScreen());
               run && showing == run.get()) {
        if (!runCounted_) {
            runCounted_ = true;
            gamesStarted_ = engine::saturatingAdd(gamesStarted_, 1);
        }
        shopped_ = false; // a new game: the next visit to the main menu shops again
        visitedLabor_ = false;
        seenHighScore_ = false;
        GateRunAutoplay::frame(*this, *run);
    } else if (auto highScore = std::dynamic_pointer_cast<HighScorePopUp>(popUp);
               highScore && showing == highScore.get()) {
        HighScoreAutoplay::frame(*this, *highScore, popUps->leaderboardPopUp().get());
    } else if (popUp && showing == popUp.get() &&
               (std::dynamic_pointer_cast<RatingQuestPopUp>(popUp) ||
                std::dynamic_pointer_cast<FBPresentPopUp>(popUp))) {
        HighScoreAutoplay::reminder(*this, *popUp);
    } else if (auto forge = std::dynamic_pointer_cast<ScreenForge>(core->navigator()->activeScreen());
               forge && showing == forge.get()) {
        ForgeAutoplay::frame(*this, *forge);
    } else if (auto labor = std::dynamic_pointer_cast<ScreenLabor>(core->navigator()->activeScreen());
               labor && showing == labor.get()) {
        LaborAutoplay::frame(*this, *labor);
    }
}

void Autoplayer::tapOn(const engine::DisplayObject& target) {
    engine::Stage* stage = services_.display.stage();
    // Without a stage the tap is dropped, and no touch id is used up.
    if (stage == nullptr) {
        return;
    }
    const engine::Rectangle bounds = target.getBounds(nullptr);
    // The middle of the bounds: x 100 and width 40 give 120.
    const double x = bounds.x + bounds.width / 2, y = bounds.y + bounds.height / 2;
    // Both phases share one id, which makes them a single touch; the next tap takes a new one.
    const int id = nextTouchId_++;
    stage->processTouch(id, engine::TouchPhase::Began, x, y);
    stage->processTouch(id, engine::TouchPhase::Ended, x, y);
}

void Autoplayer::tapStage() {
    if (engine::Stage* stage = services_.display.stage()) {
        stage->tapStage(nextTouchId_++);
    }
}

void Autoplayer::record(const std::string& what) {
    services_.log.record("autoplay " + what);
}

} // namespace game
