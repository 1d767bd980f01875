#include "game/view/screens/ScreenIdPlate.h"

#include "engine/display/Quad.h"
#include "engine/text/PixelTextSprite.h"

#include <algorithm>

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

    const int titleScale = std::max(2, static_cast<int>(width / 160));
    auto title = std::make_shared<engine::PixelTextSprite>(screenId, titleScale, 0xffffff, 0x1d1a2b);
    title->setPosition(std::floor((width - title->width()) / 2), std::floor(height * 0.42));
    title->setTouchable(false);
    addChild(title);

    auto hintText =
        std::make_shared<engine::PixelTextSprite>(hint, std::max(1, titleScale / 2), 0xfff3c4, 0x1d1a2b);
    hintText->setPosition(std::floor((width - hintText->width()) / 2),
                          std::floor(title->y() + title->height() + 24));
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
