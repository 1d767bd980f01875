#include "game/view/CoreGame.h"

#include "engine/display/Stage.h"

namespace game {

CoreGame::CoreGame() = default;

CoreGame::~CoreGame() = default;

void CoreGame::setUpGame(const SkinData* skinData) {
    const engine::Stage* s = stage();
    stageWidth_ = s != nullptr ? s->stageWidth() : 0;
    stageHeight_ = s != nullptr ? s->stageHeight() : 0;
    if (skinData != nullptr) {
        skyColorClass_ = skinData->skin_Color_BG_Class();
    }
    if (frameListener_ == 0) {
        // The sky background's moveBG() is called here every frame once the background exists.
        frameListener_ = addEventListener(engine::DisplayEvents::ENTER_FRAME,
                                          [this](engine::Event&) { ++backgroundFrames_; });
    }
}

std::shared_ptr<ResourcesHeader> CoreGame::addResourcesHeader() {
    auto header = std::make_shared<ResourcesHeader>(stageWidth_);
    addChild(header);
    return header;
}

std::shared_ptr<BlackScreenFadeEffectComponent> CoreGame::addBlackScreenLayerComponent() {
    auto layer = std::make_shared<BlackScreenFadeEffectComponent>(stageWidth_, stageHeight_);
    addChild(layer);
    return layer;
}

void CoreGame::changeBG(const SkinData& skinData) {
    skyColorClass_ = skinData.skin_Color_BG_Class();
}

} // namespace game
