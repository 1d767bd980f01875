#include "game/view/components/effects/MagicAppearEffectComponent.h"

#include "engine/core/Saturating.h"
#include "game/ApplicationFacade.h"

#include <algorithm>

namespace game {

namespace {

int wholeCount(double length, double step) {
    // A negative length counts as 0, since a negative count cast to std::size_t in the reserve
    // call would become huge.
    return std::max(0, engine::saturatingCast<int>(length / step));
}

} // namespace

MagicAppearEffectComponent::MagicAppearEffectComponent(double areaWidth, double areaHeight)
    : columns_(wholeCount(areaWidth, MINI_SQUARE_WIDTH)), rows_(wholeCount(areaHeight, MINI_SQUARE_HEIGHT)) {
    engine::RandomSource& random = ApplicationFacade::getInstance().services().random;
    squares_.reserve(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_));
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < columns_; ++c) {
            std::uint32_t color = YELLOW;
            if (random.next() > COLOR_THRESHOLD) {
                color = WHITE;
            } else if (random.next() > COLOR_THRESHOLD) {
                color = LIGHT_BLUE;
            }
            auto square = std::make_shared<MagicEffectQuad>(MINI_SQUARE_WIDTH, MINI_SQUARE_HEIGHT, color);
            square->setPivotX(MINI_SQUARE_WIDTH / 2);
            square->setPivotY(MINI_SQUARE_HEIGHT / 2);
            square->setPosition(c * MINI_SQUARE_WIDTH, r * MINI_SQUARE_HEIGHT);
            square->setXSpeed(random.next() * -1);
            square->setYSpeed(random.next() * -1);
            square->setScaleSpeed(random.next() * -0.025);
            square->setAlphaSpeed(-0.015 + random.next() * -0.02);
            square->setRotationSpeed(random.next() * -1);
            addChild(square);
            squares_.push_back(std::move(square));
        }
    }
    numSquares_ = static_cast<int>(squares_.size());
    frameHandler_.start();
}

MagicAppearEffectComponent::~MagicAppearEffectComponent() = default;

void MagicAppearEffectComponent::onEnterFrame() {
    ++frameCounter_;
    // The 60th frame ends the effect without moving anything, so the squares move 59 times.
    if (frameCounter_ >= ANIMATIO_DURATION) {
        finish();
        return;
    }
    for (const auto& square : squares_) {
        MagicEffectQuad& q = *square;
        q.setX(q.x() + q.xSpeed());
        q.setY(q.y() + q.ySpeed());
        q.setScaleX(q.scaleX() + q.scaleSpeed());
        q.setScaleY(q.scaleX());
        q.setAlpha(q.alpha() + q.alphaSpeed());
        q.setRotation(q.rotation() + q.rotationSpeed());
    }
}

void MagicAppearEffectComponent::finish() {
    frameHandler_.stop();
    removeChildren();
    removeFromParent();
    squares_.clear();
    squares_.shrink_to_fit();
}

} // namespace game
