#pragma once

#include "engine/display/DisplayObjectContainer.h"
#include "game/model/SkinData.h"
#include "game/view/FrameHandler.h"
#include "game/view/components/background/AdvancedBackGroundComponent.h"
#include "game/view/components/effects/BlackScreenFadeEffectComponent.h"
#include "game/view/components/header/ResourcesHeader.h"

#include <memory>

namespace game {

// The game's root view. Bottom to top: the sky background, the screen navigator, the resources header
// and the black fade layer; pop-ups lie above all of them in the pop-up layer.
class CoreGame : public engine::Sprite {
public:
    CoreGame();
    ~CoreGame() override;

    // Reads the logical stage size, puts the sky background of the stage's size in the worn skin's sky
    // colour below everything (the blue sky while no skin is worn) and moves it every frame from then on.
    void setUpGame(const SkinData* skinData);
    std::shared_ptr<ResourcesHeader> addResourcesHeader();
    std::shared_ptr<BlackScreenFadeEffectComponent> addBlackScreenLayerComponent();
    // Gives the sky the colour of the skin.
    void changeBG(const SkinData& skinData);

    double stageWidth() const { return stageWidth_; }
    double stageHeight() const { return stageHeight_; }
    // The sky background; none before setUpGame.
    const std::shared_ptr<AdvancedBackGroundComponent>& background() const { return background_; }

private:
    double stageWidth_ = 0;
    double stageHeight_ = 0;
    // Moves the sky once a frame from setUpGame on.
    FrameHandler frameHandler_{*this, [this] { background_->moveBG(); }};
    std::shared_ptr<AdvancedBackGroundComponent> background_;
};

} // namespace game
