#pragma once

#include "engine/display/DisplayObject.h"
#include "engine/mvc/Mediator.h"
#include "game/ApplicationFacade.h"
#include "game/view/screens/GameScreensConfig.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace game {

// A mediator with a typed view. Listeners attached through listenToView are taken off the view when the
// mediator is removed, so a view that outlives its mediator never calls into it.
template <class View> class ViewMediator : public engine::Mediator {
public:
    ViewMediator(const std::string& name, std::shared_ptr<View> view)
        : engine::Mediator(name, view), view_(std::move(view)) {}

    const std::shared_ptr<View>& view() const { return view_; }

    void onRemove() override { stopListeningToView(); }

protected:
    void listenToView(const std::string& type, std::function<void(engine::Event&)> listener) {
        listeners_.emplace_back(type, view_->addEventListener(type, std::move(listener)));
    }
    // Whenever the view raises `type`, asks the hub for the screen that `screen` configures, as a button
    // that leads to another screen does.
    void showScreenOn(const std::string& type, ScreenConfigPtr (GameScreensConfig::*screen)()) {
        listenToView(type, [this, screen](engine::Event&) {
            sendNotification(ApplicationFacade::SHOW_SCREEN, (GameScreensConfig::getInstance().*screen)());
        });
    }
    void stopListeningToView() {
        for (const auto& [type, id] : listeners_) {
            view_->removeEventListener(type, id);
        }
        listeners_.clear();
    }

private:
    std::shared_ptr<View> view_;
    std::vector<std::pair<std::string, engine::ListenerId>> listeners_;
};

} // namespace game
