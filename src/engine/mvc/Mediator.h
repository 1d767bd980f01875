#pragma once

#include "engine/mvc/Notification.h"

#include <any>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Facade;
class DisplayObject;

// Connects one view (or none) to the hub: receives the notifications it lists and posts its own.
class Mediator {
public:
    explicit Mediator(std::string name, std::shared_ptr<DisplayObject> viewComponent = nullptr)
        : name_(std::move(name)), viewComponent_(std::move(viewComponent)) {}
    Mediator(const Mediator&) = delete;
    Mediator& operator=(const Mediator&) = delete;
    virtual ~Mediator() = default;

    const std::string& getMediatorName() const { return name_; }
    const std::shared_ptr<DisplayObject>& getViewComponent() const { return viewComponent_; }

    // The notification names this mediator receives; read once, when it is registered.
    virtual std::vector<std::string> listNotificationInterests() const { return {}; }
    // Called with each notification of its interest list.
    virtual void handleNotification(const Notification& /*notification*/) {}
    // Called right after the hub has registered it.
    virtual void onRegister() {}
    // Called right after the hub has removed it.
    virtual void onRemove() {}

    // The hub this mediator is registered with; only valid while registered.
    Facade& facade() const;
    void sendNotification(const std::string& name, std::any body = {}, const std::string& type = {}) const;

private:
    friend class Facade;
    std::string name_;
    std::shared_ptr<DisplayObject> viewComponent_;
    Facade* facade_ = nullptr;
};

// Holds a piece of the model, registered with the hub by name.
class Proxy {
public:
    explicit Proxy(std::string name) : name_(std::move(name)) {}
    Proxy(const Proxy&) = delete;
    Proxy& operator=(const Proxy&) = delete;
    virtual ~Proxy() = default;
    const std::string& getProxyName() const { return name_; }
    // Called right after the hub has registered it.
    virtual void onRegister() {}

private:
    std::string name_;
};

// Work done for one notification; a new command object runs for every post of its name.
class Command {
public:
    virtual ~Command() = default;
    // Called once with the notification that triggered it.
    virtual void execute(Facade& facade, const Notification& notification) = 0;
};

} // namespace engine
