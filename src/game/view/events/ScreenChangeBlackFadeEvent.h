#pragma once

#include "engine/events/Event.h"

namespace game {

// Raised by the black fade layer and bubbled up to the game's root view when a fade has ended:
// alpha 1 when the layer has become fully black, 0 when it is clear again.
class ScreenChangeBlackFadeEvent : public engine::Event {
public:
    static constexpr const char* BLACK_FADE_EFFECT = "BLACK_FADE_EFFECT";

    explicit ScreenChangeBlackFadeEvent(int alpha) : engine::Event(BLACK_FADE_EFFECT, true), alpha_(alpha) {}
    int alpha() const { return alpha_; }

private:
    int alpha_;
};

} // namespace game
