#include "game/view/popup/InGameFailPopUp.h"

#include "art/ArtClasses.h"
#include "engine/display/Stage.h"

namespace game {

InGameFailPopUp::InGameFailPopUp()
    : MessagePopUp(art::TryAgainButtonUp, art::TryAgainButtonDown, TRY_AGAIN_Y, RESTART_IN_GAME_SCREEN) {
    addEventListener(engine::DisplayEvents::REMOVED_FROM_STAGE,
                     [this](engine::Event&) { holdUntilNextFrame(); });
}

InGameFailPopUp::~InGameFailPopUp() = default;

// Works by storing a shared pointer to the pop-up in the stage's listener. It relies on stage()
// still giving the stage while the removal event is delivered; with no stage nothing is held.
void InGameFailPopUp::holdUntilNextFrame() {
    engine::Stage* stageNow = stage();
    if (stageNow == nullptr) {
        return;
    }
    // Weak, because the stage stores the listener and a shared pointer in it would make the stage
    // own itself.
    const std::weak_ptr<engine::DisplayObject> weakStage = stageNow->shared_from_this();
    // The id is known only once addEventListener() returns, but the listener needs it to remove
    // itself. Both share this box, which is filled after the lambda has been made.
    auto listener = std::make_shared<engine::ListenerId>(0);
    *listener =
        stageNow->addEventListener(engine::DisplayEvents::ENTER_FRAME, [self = shared_from_this(), weakStage,
                                                                        listener](engine::Event&) mutable {
            if (const auto s = weakStage.lock()) {
                s->removeEventListener(engine::DisplayEvents::ENTER_FRAME, *listener);
            }
            // Gives up this closure's hold now instead of when the closure is destroyed. The
            // lambda is mutable for this.
            self.reset();
        });
}

} // namespace game
