#include "game/view/popup/BasePopUp.h"

#include "art/ArtClasses.h"
#include "game/ControlledImage.h"
#include "game/TextureManager.h"
#include "game/view/ButtonFactory.h"
#include "game/view/theme/CustomTheme.h"

namespace game {

BasePopUp::BasePopUp() {
    TextureManager& textures = TextureManager::getInstance();
    popUpTitelBG_ = ControlledImage::fromTexture(textures.getTexture(art::PopUpTitelBg));
    popUpTitelBG_->setPosition(TITEL_BAR_X_PADDING, 0);
    addChild(popUpTitelBG_);

    titelLabel_ = std::make_shared<engine::Label>();
    titelLabel_->addStyleName(CustomTheme::CUSTOM_LABEL_CENTER);
    titelLabel_->setSize(popUpTitelBG_->width(), popUpTitelBG_->height());
    titelLabel_->setPosition(popUpTitelBG_->x(), 7);
    addChild(titelLabel_);

    closeButton_ = ButtonFactory::addTo(
        *this, ButtonFactory::make(art::PopUpCloseButtonUp, &art::PopUpCloseButtonDown),
        popUpTitelBG_->x() + popUpTitelBG_->width() + 10, popUpTitelBG_->y() - popUpTitelBG_->height(),
        [this] { dispatchEventWith(CLOSE_POP_UP); });
}

BasePopUp::~BasePopUp() = default;

void BasePopUp::setTitel(const std::string& text) {
    titelLabel_->setText(text);
}

std::shared_ptr<engine::Label> BasePopUp::addMessageLabel(const std::string& text, double width, double gap) {
    auto label = std::make_shared<engine::Label>(text);
    label->addStyleName(CustomTheme::CUSTOM_LABEL_CENTER);
    label->setWordWrap(true);
    label->setBoxWidth(width);
    // Starts at x 0, not at the title bar's left edge. With a bar 40 high and a gap of 20 the text
    // begins at y 60.
    label->setPosition(0, popUpTitelBG_->y() + popUpTitelBG_->height() + gap);
    addChild(label);
    return label;
}

} // namespace game
