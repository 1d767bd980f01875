/*
 * Draws a tinted plate with two lines of text and turns a finished touch on it into one bubbling
 * event. Both labels ignore touches, and the listener sits on the container itself, so it handles
 * touches on the plate in one place.
 */
#include "game/view/screens/ScreenIdPlate.h"

#include "engine/display/Quad.h"
#include "engine/ui/Label.h"
#include "game/view/theme/CustomTheme.h"

#include <algorithm>
#include <cmath>

namespace game {

ScreenIdPlate::ScreenIdPlate(double width, double height, const std::string& screenId, std::uint32_t color,
                             std::string continueEvent, const std::string& hint)
    : continueEvent_(std::move(continueEvent)) {
    auto plate = std::make_shared<engine::Quad>(width, height, color);
    // A soft vertical shade: lighter at the top, as if lit from above.
    plate->setVertexColor(2, (color >> 1) & 0x7f7f7f);
    plate->setVertexColor(3, (color >> 1) & 0x7f7f7f);
    plate->setAlpha(0.35); // the sky shows through
    addChild(plate);

    auto title = std::make_shared<engine::Label>(screenId);
    title->addStyleName(CustomTheme::CUSTOM_LABEL_CENTER);
    title->setSize(width, 40);
    title->setPosition(0, std::floor(height * 0.42));
    title->setTouchable(false);
    addChild(title);

    auto hintText = std::make_shared<engine::Label>(hint);
    hintText->addStyleName(CustomTheme::CUSTOM_LABEL_CENTER);
    hintText->setSize(width, 40);
    // The hint starts 48 below the title, which is 40 high, leaving 8 between their boxes.
    hintText->setPosition(0, std::floor(height * 0.42) + 48);
    hintText->setTouchable(false);
    addChild(hintText);

    addEventListener(engine::DisplayEvents::TOUCH, [this](engine::Event& e) {
        const auto& touchEvent = static_cast<const engine::TouchEvent&>(e);
        if (touchEvent.getTouch(this, engine::TouchPhase::Ended) != nullptr) {
            dispatchEventWith(continueEvent_, true);
        }
    });
}

} // namespace game
