#include "game/view/popup/score/LevelItem.h"

#include "art/ArtClasses.h"
#include "game/ControlledImage.h"
#include "game/view/theme/CustomTheme.h"

namespace game {

LevelItem::LevelItem() {
    background_ = ControlledImage::fromArt(art::LevelItemLabelBG);
    addChild(background_);
    label_ = std::make_shared<engine::Label>();
    label_->addStyleName(CustomTheme::CUSTOM_LABEL_CENTER);
    label_->setSize(background_->width(), background_->height());
    label_->setY(LABEL_Y);
    addChild(label_);
}

LevelItem::~LevelItem() = default;

void LevelItem::setValue(const std::string& text) {
    label_->setText(text);
}

} // namespace game
