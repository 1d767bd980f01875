#include "game/view/components/labor/FrameSprite.h"

#include "art/ArtClasses.h"
#include "game/ControlledImage.h"
#include "game/view/ButtonFactory.h"
#include "game/view/theme/CustomTheme.h"

#include <string>

namespace game {

namespace {

std::shared_ptr<engine::Image> pictureOf(const ArtClass& art) {
    auto image = ControlledImage::fromArt(art);
    image->setTouchable(false);
    return image;
}

// Takes the member by reference, so reset() empties the member itself and a later redraw() can
// tell that the part must be built again. An empty part is left alone, which makes repeated calls
// harmless.
template <class T> void removeAndDrop(std::shared_ptr<T>& part) {
    if (part) {
        part->removeFromParent();
        part.reset();
    }
}

} // namespace

FrameSprite::FrameSprite(const SkinData& skinData) {
    const ArtClass* frameArt = skinData.skin_Frame_Class();
    frameImage_ = pictureOf(frameArt ? *frameArt : art::Frame_StartHero);
    addChild(frameImage_);

    frameLine_ = pictureOf(art::FrameLine);
    frameLine_->setPosition((frameWidth() - frameLine_->width()) / 2, -FRAME_LINE_ABOVE);
    addChild(frameLine_);

    soundButton_ = ButtonFactory::addTo(
        *this, ButtonFactory::make(art::SoundFrameButtonUp, nullptr, SOUND_BUTTON_SIZE, SOUND_BUTTON_SIZE),
        frameWidth() - SOUND_BUTTON_RIGHT_INSET, SOUND_BUTTON_Y, [this] { raise(PLAY_JUMP_SAMPLE); });

    setFrameSkinData(std::make_shared<SkinData>(skinData));
}

FrameSprite::~FrameSprite() = default;

double FrameSprite::frameWidth() const {
    return frameImage_->width();
}

void FrameSprite::setFrameSkinData(std::shared_ptr<SkinData> skinData) {
    // Without a record the frame keeps the previous one, so after construction redraw() and
    // raise() can rely on having one.
    if (!skinData) {
        return;
    }
    frameSkinData_ = std::move(skinData);
    redraw();
}

void FrameSprite::raise(const char* type) {
    // The listener may hand this frame a new record; the event keeps the one it was raised for.
    std::shared_ptr<SkinData> record = frameSkinData_;
    dispatchEventWith(type, true, record);
}

void FrameSprite::redraw() {
    const SkinData& data = *frameSkinData_;
    if (data.isOwn()) {
        if (!ownIcon_) {
            ownIcon_ = pictureOf(art::OwnFrameIcon);
            ownIcon_->setPosition((frameWidth() - ownIcon_->width()) / 2, BADGE_Y);
            addChild(ownIcon_);
        }
        removeAndDrop(prizeBG_);
        removeAndDrop(grapesIcon_);
        removeAndDrop(prizeLabel_);
        removeAndDrop(buyButton_);
        return;
    }
    if (!prizeBG_ && !grapesIcon_ && !prizeLabel_) {
        prizeBG_ = pictureOf(art::FramePrizeBG);
        prizeBG_->setPosition(frameWidth() / 2 - PRIZE_PLATE_LEFT_OF_MIDDLE, BADGE_Y);
        addChild(prizeBG_);

        grapesIcon_ = pictureOf(art::GrapesIcon);
        grapesIcon_->setPosition(prizeBG_->x() + prizeBG_->width() - grapesIcon_->width() -
                                     GRAPES_ICON_RIGHT_MARGIN,
                                 prizeBG_->y() + (prizeBG_->height() - grapesIcon_->height()) / 2);
        addChild(grapesIcon_);

        prizeLabel_ = std::make_shared<engine::Label>(std::to_string(data.skin_Prize()));
        prizeLabel_->addStyleName(CustomTheme::CUSTOM_LABEL_CENTER);
        prizeLabel_->setTouchable(false);
        prizeLabel_->setPosition(prizeBG_->x() + prizeBG_->width() / 2,
                                 prizeBG_->y() + PRICE_LABEL_BELOW_PLATE_TOP);
        addChild(prizeLabel_);
    }
    if (!data.isToExpensive()) {
        if (!buyButton_) {
            buyButton_ = ButtonFactory::addTo(
                *this, ButtonFactory::make(art::BuyFrameButtonUp, nullptr, BUY_BUTTON_SIZE, BUY_BUTTON_SIZE),
                (frameWidth() - BUY_BUTTON_SIZE) / 2, BADGE_Y, [this] { raise(BUY_SKIN); });
        }
    } else {
        removeAndDrop(buyButton_);
    }
}

} // namespace game
