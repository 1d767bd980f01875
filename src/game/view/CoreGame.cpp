#include "game/view/CoreGame.h"

#include "art/ArtClasses.h"
#include "engine/display/Stage.h"

namespace game {

namespace {

// The sky colour of a skin; the blue hero's sky while no skin (or one without a sky) is worn.
const ArtClass& skyColorOf(const SkinData* skinData) {
    if (skinData != nullptr && skinData->skin_Color_BG_Class() != nullptr) {
        return *skinData->skin_Color_BG_Class();
    }
    return art::SkyBGBlue;
}

} // namespace

CoreGame::CoreGame() = default;

CoreGame::~CoreGame() = default;

void CoreGame::setUpGame(const SkinData* skinData) {
    const engine::Stage* s = stage();
    stageWidth_ = s != nullptr ? s->stageWidth() : 0;
    stageHeight_ = s != nullptr ? s->stageHeight() : 0;
    if (background_) {
        background_->changeColorBG(skyColorOf(skinData));
    } else {
        background_ =
            std::make_shared<AdvancedBackGroundComponent>(stageWidth_, stageHeight_, skyColorOf(skinData));
        addChildAt(background_, 0);
    }
    frameHandler_.start();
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
    if (background_) {
        background_->changeColorBG(skyColorOf(&skinData));
    }
}

} // namespace game
