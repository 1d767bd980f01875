/*
 * Delays a screen's layout until it reaches the stage, since the stage size can't be read before
 * that, and gives screens a helper for buttons that raise an event on the screen.
 */
#include "game/view/screens/BaseScreen.h"

#include "engine/display/Stage.h"
#include "game/ControlledImage.h"

namespace game {

BaseScreen::BaseScreen() {
    addedListener_ = addEventListener(engine::DisplayEvents::ADDED_TO_STAGE, [this](engine::Event&) {
        if (initialized_) {
            return;
        }
        // Set before initialize(), so the flag already reads true in there and another arrival on
        // the stage can't start a second layout.
        initialized_ = true;
        removeEventListener(engine::DisplayEvents::ADDED_TO_STAGE, addedListener_);
        const engine::Stage* s = stage();
        screenWidth_ = s->stageWidth();
        screenHeight_ = s->stageHeight();
        initialize();
    });
}

BaseScreen::~BaseScreen() = default;

std::shared_ptr<engine::Button> BaseScreen::addViewEventButton(const ArtClass& up, const ArtClass& down,
                                                               double width, double height,
                                                               const char* viewEvent) {
    auto upSkin = ControlledImage::fromArt(up);
    auto downSkin = ControlledImage::fromArt(down);
    for (const auto& skin : {upSkin, downSkin}) {
        skin->setWidth(width);
        skin->setHeight(height);
    }
    auto button = std::make_shared<engine::Button>(upSkin, downSkin);
    // The listener keeps the `viewEvent` pointer, not the text, so the string must live as long as
    // the button; a string literal does.
    button->addEventListener(engine::DisplayEvents::TRIGGERED,
                             [this, viewEvent](engine::Event&) { dispatchEventWith(viewEvent); });
    addChild(button);
    return button;
}

} // namespace game
