#pragma once

#include "engine/mvc/Mediator.h"
#include "game/view/popup/BasePopUp.h"

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace game {

// What an opener hands the presenter: the pop-up, fully built, how to make its mediator, and what to post
// when it is closed.
class PopUpConfig {
public:
    using MediatorClass = std::function<std::shared_ptr<engine::Mediator>(const std::string& name,
                                                                          std::shared_ptr<BasePopUp> view)>;

    const std::string& popUpId() const { return popUpId_; }
    void setPopUpId(std::string id) { popUpId_ = std::move(id); }
    const MediatorClass& mediator() const { return mediator_; }
    void setMediator(MediatorClass mediator) { mediator_ = std::move(mediator); }
    // Shared ownership: the pop-up lives at least as long as a config that holds it.
    const std::shared_ptr<BasePopUp>& popUpInstance() const { return popUpInstance_; }
    void setPopUpInstance(std::shared_ptr<BasePopUp> popUp) { popUpInstance_ = std::move(popUp); }
    const std::string& titel() const { return titel_; }
    void setTitel(std::string titel) { titel_ = std::move(titel); }
    const std::optional<std::string>& closeNotificationName() const { return closeNotificationName_; }
    void setCloseNotificationName(std::optional<std::string> name) {
        closeNotificationName_ = std::move(name);
    }
    const std::any& closeNotificationObject() const { return closeNotificationObject_; }
    void setCloseNotificationObject(std::any body) { closeNotificationObject_ = std::move(body); }

    // A mediator class for the pair: PopUpMediatorClass made with (name, the pop-up as PopUp).
    template <class PopUp, class PopUpMediatorClass> static MediatorClass mediatorOf() {
        // Captures nothing, so the result can be copied and kept freely, and each call makes a new
        // mediator.
        return [](const std::string& name,
                  std::shared_ptr<BasePopUp> view) -> std::shared_ptr<engine::Mediator> {
            // The cast yields null when the view is not a PopUp, and the mediator is then made
            // with that null. The type named here must therefore match the instance set in the
            // same config.
            return std::make_shared<PopUpMediatorClass>(name, std::dynamic_pointer_cast<PopUp>(view));
        };
    }

    // The configuration that shows `popUp` under `popUpId` with its own title and a PopUpMediatorClass as
    // its mediator; what is posted on closing is left to the caller.
    template <class PopUp, class PopUpMediatorClass>
    static std::shared_ptr<PopUpConfig> of(std::string popUpId, std::shared_ptr<PopUp> popUp) {
        auto config = std::make_shared<PopUpConfig>();
        config->setPopUpId(std::move(popUpId));
        config->setMediator(mediatorOf<PopUp, PopUpMediatorClass>());
        config->setTitel(popUp->titelLabel()->text());
        config->setPopUpInstance(std::move(popUp));
        return config;
    }

private:
    std::string popUpId_;
    // Empty until set; calling an empty std::function throws std::bad_function_call.
    MediatorClass mediator_;
    std::shared_ptr<BasePopUp> popUpInstance_;
    std::string titel_;
    // No value means that no name was set, which differs from an empty name.
    std::optional<std::string> closeNotificationName_;
    std::any closeNotificationObject_;
};

using PopUpConfigPtr = std::shared_ptr<PopUpConfig>;

} // namespace game
