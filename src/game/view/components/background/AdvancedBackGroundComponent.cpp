/*
 * Paints a sky stretched to the given size, with a ring of clouds and a ring of landscape strips
 * in front that moveBG scrolls left without end. The constructor lays the pieces out from left to
 * right, and moveRing keeps their spacing by sending a piece that has left the screen to the far
 * end of its ring. The sky has its own container at the bottom, so changing it leaves the layer
 * order alone.
 */
#include "game/view/components/background/AdvancedBackGroundComponent.h"

#include "art/ArtClasses.h"
#include "game/ControlledImage.h"
#include "game/TextureManager.h"

namespace game {

AdvancedBackGroundComponent::AdvancedBackGroundComponent(double bgWidth, double bgHeight,
                                                         const ArtClass& colorBGClass)
    : bgWidth_(bgWidth), bgHeight_(bgHeight), colorBGClass_(&colorBGClass),
      skyContainer_(std::make_shared<engine::Sprite>()) {
    addChild(skyContainer_);
    changeColorBG(colorBGClass);

    const std::array<const ArtClass*, CLOUD_COUNT> cloudArt{&art::Cloud_1, &art::Cloud_2, &art::Cloud_3,
                                                            &art::Cloud_4};
    double x = 0;
    for (int i = 0; i < CLOUD_COUNT; ++i) {
        auto& cloud = clouds_[static_cast<std::size_t>(i)];
        cloud = ControlledImage::fromArt(*cloudArt[static_cast<std::size_t>(i)]);
        cloud->setPosition(x, bgHeight_ - CLOUD_TOP_FROM_BOTTOM);
        x += cloud->width() + CLOUD_DISTANCE;
        addChild(cloud);
    }

    const std::array<const ArtClass*, STRIP_COUNT> stripArt{&art::LandscapeBG_1, &art::LandscapeBG_2,
                                                            &art::LandscapeBG_3, &art::LandscapeBG_4};
    x = 0;
    for (int i = 0; i < STRIP_COUNT; ++i) {
        auto& strip = strips_[static_cast<std::size_t>(i)];
        strip = ControlledImage::fromArt(*stripArt[static_cast<std::size_t>(i)]);
        strip->setPosition(x, bgHeight_ - strip->height());
        // The next strip starts STRIP_OVERLAP before this one ends; moveBG passes the same overlap
        // as a negative gap, and the two have to match.
        x += strip->width() - STRIP_OVERLAP;
        addChild(strip);
    }
}

AdvancedBackGroundComponent::~AdvancedBackGroundComponent() = default;

void AdvancedBackGroundComponent::changeColorBG(const ArtClass& colorBGClass) {
    skyContainer_->removeChildren();
    // Only the address is kept, so the art class has to outlive this component.
    colorBGClass_ = &colorBGClass;
    skyImage_ = ControlledImage::fromArt(colorBGClass);
    skyImage_->setWidth(bgWidth_);
    skyImage_->setHeight(bgHeight_);
    skyContainer_->addChild(skyImage_);
}

void AdvancedBackGroundComponent::moveBG() {
    moveRing(strips_, BG_MOVE_SPEED, -STRIP_OVERLAP);
    moveRing(clouds_, CLOUD_MOVE_SPEED, CLOUD_DISTANCE);
}

template <std::size_t N>
void AdvancedBackGroundComponent::moveRing(const std::array<std::shared_ptr<engine::Image>, N>& ring,
                                           double speed, double gap) {
    // All pieces move before one is wrapped, so that the predecessor's position read below belongs
    // to the same frame; with a single loop, piece 0 would land one step of speed too far right.
    for (const auto& piece : ring) {
        piece->setX(piece->x() - speed);
    }
    for (std::size_t i = 0; i < N; ++i) {
        engine::Image& piece = *ring[i];
        if (piece.x() <= -piece.width()) {
            // For piece 0 of 4 the index is (0 + 4 - 1) % 4 = 3, the last piece; adding N first
            // keeps the unsigned index from wrapping below zero.
            const engine::Image& predecessor = *ring[(i + N - 1) % N];
            piece.setX(predecessor.x() + predecessor.width() + gap);
        }
    }
}

} // namespace game
