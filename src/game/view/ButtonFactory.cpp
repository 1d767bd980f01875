#include "game/view/ButtonFactory.h"

#include "game/ControlledImage.h"

namespace game {

std::shared_ptr<engine::Button> ButtonFactory::make(const ArtClass& up, const ArtClass* down) {
    return std::make_shared<engine::Button>(ControlledImage::fromArt(up),
                                            down != nullptr ? ControlledImage::fromArt(*down) : nullptr);
}

std::shared_ptr<engine::Button> ButtonFactory::make(const ArtClass& up, const ArtClass* down, double width,
                                                    double height) {
    auto button = make(up, down);
    for (const auto& skin : {button->upSkin(), button->downSkin()}) {
        if (skin) {
            skin->setWidth(width);
            skin->setHeight(height);
        }
    }
    return button;
}

std::shared_ptr<engine::Button> ButtonFactory::addTo(engine::DisplayObjectContainer& parent,
                                                     std::shared_ptr<engine::Button> button, double x,
                                                     double y, std::function<void()> onPress) {
    button->setPosition(x, y);
    button->addEventListener(engine::DisplayEvents::TRIGGERED,
                             [onPress = std::move(onPress)](engine::Event& event) {
                                 event.stopPropagation();
                                 onPress();
                             });
    parent.addChild(button);
    return button;
}

} // namespace game
