#pragma once

#include "engine/mvc/Mediator.h"
#include "engine/mvc/Notification.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// The notification hub. Delivery is synchronous: a post returns after the name's command (if any) has run
// and every mediator interested in the name has handled it, in registration order. A post made during a
// delivery is delivered completely first. Mediators registered or removed during a delivery do not change
// its receivers. A name nobody receives is dropped.
class Facade {
public:
    using CommandFactory = std::function<std::unique_ptr<Command>()>;

    Facade() = default;
    Facade(const Facade&) = delete;
    Facade& operator=(const Facade&) = delete;
    virtual ~Facade();

    void sendNotification(const std::string& name, std::any body = {}, const std::string& type = {});

    // Stores the mediator under its name, reads its interests, then calls its registration hook.
    // A name already in use keeps its mediator and the new one is ignored.
    void registerMediator(std::shared_ptr<Mediator> mediator);
    // Drops the mediator and its interests and calls its removal hook; an unknown name does nothing.
    std::shared_ptr<Mediator> removeMediator(const std::string& name);
    bool hasMediator(const std::string& name) const;
    std::shared_ptr<Mediator> retrieveMediator(const std::string& name) const;

    void registerProxy(std::shared_ptr<Proxy> proxy);
    std::shared_ptr<Proxy> retrieveProxy(const std::string& name) const;
    bool hasProxy(const std::string& name) const;
    // The proxy as T; throws when there is none of that name and type.
    template <class T> std::shared_ptr<T> retrieveProxyAs(const std::string& name) const {
        auto proxy = std::dynamic_pointer_cast<T>(retrieveProxy(name));
        if (!proxy) {
            throw std::logic_error("no proxy \"" + name + "\" of the requested type");
        }
        return proxy;
    }

    void registerCommand(const std::string& name, CommandFactory factory);
    void removeCommand(const std::string& name);
    bool hasCommand(const std::string& name) const;

private:
    std::map<std::string, std::shared_ptr<Mediator>> mediators_;
    // The receivers of one notification name. A list is never changed once made: a registration or removal
    // puts a new list in its place, so a delivery holds the list it started with by one share, not a copy.
    using Receivers = std::vector<std::shared_ptr<Mediator>>;
    // Where a notification name goes: its command (if any) and its receivers (none without a list). One
    // hashed look-up per post finds both.
    struct Route {
        CommandFactory command;
        std::shared_ptr<const Receivers> receivers;
    };
    std::unordered_map<std::string, Route> routes_; // by notification name
    std::map<std::string, std::shared_ptr<Proxy>> proxies_;
};

} // namespace engine
