#include "game/view/screens/BaseScreen.h"

#include "engine/display/Stage.h"

namespace game {

BaseScreen::BaseScreen() {
    addedListener_ = addEventListener(engine::DisplayEvents::ADDED_TO_STAGE, [this](engine::Event&) {
        if (initialized_) {
            return;
        }
        initialized_ = true;
        removeEventListener(engine::DisplayEvents::ADDED_TO_STAGE, addedListener_);
        const engine::Stage* s = stage();
        screenWidth_ = s->stageWidth();
        screenHeight_ = s->stageHeight();
        initialize();
    });
}

BaseScreen::~BaseScreen() = default;

} // namespace game
