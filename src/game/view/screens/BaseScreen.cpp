#include "game/view/screens/BaseScreen.h"

#include "engine/display/Stage.h"
#include "game/view/ButtonFactory.h"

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
    return ButtonFactory::addTo(*this, ButtonFactory::make(up, &down, width, height), 0, 0,
                                [this, viewEvent] { dispatchEventWith(viewEvent); });
}

void BaseScreen::showTutorialArrowOnce(std::shared_ptr<TutorialArrow>& slot, double x, double y,
                                       double rotation) {
    if (slot) {
        return;
    }
    slot = std::make_shared<TutorialArrow>();
    slot->setPosition(x, y);
    slot->setRotation(rotation);
    slot->setTouchable(false);
    addChild(slot);
}

void BaseScreen::removeTutorialArrows(std::initializer_list<std::shared_ptr<TutorialArrow>> arrows) {
    for (const auto& arrow : arrows) {
        if (arrow) {
            arrow->removeFromParent();
        }
    }
}

} // namespace game
