#pragma once

#include "engine/display/DisplayObjectContainer.h"
#include "game/model/SkinData.h"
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

    // Reads the logical stage size and starts the per-frame handler that moves the sky on every screen.
    // The sky of the worn skin joins here with the sky background.
    void setUpGame(const SkinData* skinData);
    std::shared_ptr<ResourcesHeader> addResourcesHeader();
    std::shared_ptr<BlackScreenFadeEffectComponent> addBlackScreenLayerComponent();
    // Gives the sky the colour of the skin.
    void changeBG(const SkinData& skinData);

    double stageWidth() const { return stageWidth_; }
    double stageHeight() const { return stageHeight_; }
    // Frames the sky has been moved since set-up.
    std::uint64_t backgroundFrames() const { return backgroundFrames_; }
    // The sky colour art last given to the background.
    const ArtClass* skyColorClass() const { return skyColorClass_; }

private:
    double stageWidth_ = 0;
    double stageHeight_ = 0;
    engine::ListenerId frameListener_ = 0;
    std::uint64_t backgroundFrames_ = 0;
    const ArtClass* skyColorClass_ = nullptr;
};

} // namespace game
