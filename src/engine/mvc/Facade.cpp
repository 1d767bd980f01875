/*
 * Acts as a hub that connects mediators, proxies and commands by name. A notification looks up its
 * route, runs the route's command if there is one, and then goes to the mediators that listed it
 * as an interest. Receiver lists are replaced rather than edited, so a delivery in progress keeps
 * the list it started with. Registering a mediator links it to the hub, which is what allows it to
 * send notifications itself.
 */
#include "engine/mvc/Facade.h"

#include <algorithm>
#include <stdexcept>

namespace engine {

Facade& Mediator::facade() const {
    if (facade_ == nullptr) {
        throw std::logic_error("mediator \"" + name_ + "\" is not registered with a hub");
    }
    return *facade_;
}

void Mediator::sendNotification(const std::string& name, std::any body, const std::string& type) const {
    facade().sendNotification(name, std::move(body), type);
}

Facade::~Facade() {
    // Mediators are shared and may outlive the hub; with the pointer cleared, their facade()
    // throws instead of reaching a destroyed object.
    for (auto& [name, mediator] : mediators_) {
        mediator->facade_ = nullptr;
    }
}

void Facade::sendNotification(const std::string& name, std::any body, const std::string& type) {
    const Notification notification(name, std::move(body), type);
    auto route = routes_.find(name);
    if (route == routes_.end()) {
        return;
    }
    if (route->second.command) {
        // Copied because the command may replace or remove its own route entry while it runs.
        const CommandFactory factory = route->second.command;
        factory()->execute(*this, notification);
        route = routes_.find(name); // the command may have changed the routes
        if (route == routes_.end()) {
            return;
        }
    }
    // The receivers are fixed when the delivery starts; the list held also keeps a mediator that is removed
    // meanwhile alive until it has been handed this notification.
    const std::shared_ptr<const Receivers> snapshot = route->second.receivers;
    // A route created only for a command has no receiver list.
    if (!snapshot) {
        return;
    }
    for (const auto& mediator : *snapshot) {
        mediator->handleNotification(notification);
    }
}

void Facade::registerMediator(std::shared_ptr<Mediator> mediator) {
    // The first mediator under a name stays; a second one with that name is ignored and gets no
    // onRegister call.
    if (!mediator || mediators_.contains(mediator->getMediatorName())) {
        return;
    }
    const std::string name = mediator->getMediatorName();
    mediators_[name] = mediator;
    mediator->facade_ = this;
    for (const std::string& interest : mediator->listNotificationInterests()) {
        std::shared_ptr<const Receivers>& list = routes_[interest].receivers;
        if (!list) {
            // The search in the other branch keeps a mediator that lists the same interest twice
            // from being handed each notification twice.
            list = std::make_shared<const Receivers>(Receivers{mediator});
        } else if (std::find(list->begin(), list->end(), mediator) == list->end()) {
            // Builds a longer copy, since a running delivery may hold the current list; the
            // newcomer hears only deliveries that start later.
            auto longer = std::make_shared<Receivers>(*list);
            longer->push_back(mediator);
            list = std::move(longer);
        }
    }
    // Called last, so the mediator can already send and receive notifications from inside it.
    mediator->onRegister();
}

std::shared_ptr<Mediator> Facade::removeMediator(const std::string& name) {
    auto it = mediators_.find(name);
    if (it == mediators_.end()) {
        return nullptr;
    }
    // This copy keeps the mediator alive after the map entry is erased, for the clean-up, onRemove
    // and the caller.
    std::shared_ptr<Mediator> mediator = it->second;
    mediators_.erase(it);
    // Searches the routes themselves instead of asking for the interests again, so the removal
    // does not depend on that answer staying the same.
    for (auto& [interest, route] : routes_) {
        std::shared_ptr<const Receivers>& list = route.receivers;
        if (list && std::find(list->begin(), list->end(), mediator) != list->end()) {
            auto shorter = std::make_shared<Receivers>(*list);
            std::erase(*shorter, mediator);
            list = std::move(shorter);
        }
    }
    // It keeps its hub: a delivery that began before the removal may still reach it and it may post.
    mediator->onRemove();
    return mediator;
}

bool Facade::hasMediator(const std::string& name) const {
    return mediators_.contains(name);
}

std::shared_ptr<Mediator> Facade::retrieveMediator(const std::string& name) const {
    auto it = mediators_.find(name);
    return it == mediators_.end() ? nullptr : it->second;
}

void Facade::registerProxy(std::shared_ptr<Proxy> proxy) {
    if (!proxy) {
        return;
    }
    // Unlike a mediator, a proxy replaces an earlier one of the same name. The name is read before
    // the pointer is moved into the slot.
    std::shared_ptr<Proxy>& slot = proxies_[proxy->getProxyName()];
    slot = std::move(proxy);
    slot->onRegister();
}

std::shared_ptr<Proxy> Facade::retrieveProxy(const std::string& name) const {
    auto it = proxies_.find(name);
    return it == proxies_.end() ? nullptr : it->second;
}

bool Facade::hasProxy(const std::string& name) const {
    return proxies_.contains(name);
}

void Facade::registerCommand(const std::string& name, CommandFactory factory) {
    // Replaces an earlier command of this name and leaves the route's receivers as they are.
    routes_[name].command = std::move(factory);
}

void Facade::removeCommand(const std::string& name) {
    if (auto route = routes_.find(name); route != routes_.end()) {
        // Only the command is cleared; erasing the route would also cut off its mediators.
        route->second.command = nullptr;
    }
}

bool Facade::hasCommand(const std::string& name) const {
    const auto route = routes_.find(name);
    // The route alone proves nothing, since it may exist just for receivers or remain after its
    // command was removed.
    return route != routes_.end() && route->second.command;
}

} // namespace engine
