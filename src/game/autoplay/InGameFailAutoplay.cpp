#include "game/autoplay/InGameFailAutoplay.h"

#include "game/autoplay/Autoplayer.h"
#include "game/view/popup/InGameFailPopUp.h"

#include <cstdint>

namespace game {

namespace {

// Frames the bot has looked at one pop-up, counted afresh when it is another pop-up or the bot was not asked
// last frame.
std::uint64_t framesLookedAt(const InGameFailPopUp& popUp, std::uint64_t frame) {
    static const InGameFailPopUp* seen = nullptr;
    static std::uint64_t lastFrame = 0;
    static std::uint64_t count = 0;
    if (seen != &popUp || lastFrame + 1 != frame) {
        seen = &popUp;
        count = 0;
    }
    lastFrame = frame;
    return ++count;
}

} // namespace

void InGameFailAutoplay::frame(Autoplayer& player, InGameFailPopUp& popUp) {
    // Pressed once the pop-up has settled; pressed again a second later should it still be there.
    const std::uint64_t shown = framesLookedAt(popUp, player.services().frames.frame());
    if (shown < WAIT_FRAMES || (shown - WAIT_FRAMES) % WAIT_FRAMES != 0 || !popUp.tryAgainButton()) {
        return;
    }
    player.record("gate run: try again");
    player.tapOn(*popUp.tryAgainButton());
}

} // namespace game
