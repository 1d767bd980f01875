#pragma once

#include "engine/mvc/Mediator.h"
#include "game/view/screens/BaseScreen.h"

#include <functional>
#include <memory>
#include <string>

namespace game {

// How to build one screen and its mediator. The mediator is made with the screen id as its name and the
// new screen object as its view.
class BaseScreenConfig {
public:
    using ScreenClass = std::function<std::shared_ptr<BaseScreen>()>;
    using MediatorClass = std::function<std::shared_ptr<engine::Mediator>(const std::string& name,
                                                                          std::shared_ptr<BaseScreen> view)>;

    BaseScreenConfig(std::string screenId, MediatorClass mediator, ScreenClass screenClass)
        : screenId_(std::move(screenId)), mediator_(std::move(mediator)),
          screenClass_(std::move(screenClass)) {}

    const std::string& screenId() const { return screenId_; }
    const MediatorClass& mediator() const { return mediator_; }
    const ScreenClass& screenClass() const { return screenClass_; }

    // A class factory for the pair: Screen made with no arguments, Mediator with (name, screen).
    template <class Screen, class ScreenMediator>
    static std::shared_ptr<BaseScreenConfig> of(std::string screenId) {
        return std::make_shared<BaseScreenConfig>(
            std::move(screenId),
            [](const std::string& name,
               std::shared_ptr<BaseScreen> view) -> std::shared_ptr<engine::Mediator> {
                return std::make_shared<ScreenMediator>(name, std::dynamic_pointer_cast<Screen>(view));
            },
            []() -> std::shared_ptr<BaseScreen> { return std::make_shared<Screen>(); });
    }

private:
    std::string screenId_;
    MediatorClass mediator_;
    ScreenClass screenClass_;
};

using ScreenConfigPtr = std::shared_ptr<const BaseScreenConfig>;

} // namespace game
