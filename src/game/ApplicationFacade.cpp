/*
 * Holds the single hub and links it to the start-up command, the outside services and the browser.
 * The constructor registers the command before startup() can post its notification.
 */
#include "game/ApplicationFacade.h"

#include "engine/platform/UrlOpener.h"
#include "game/TumbloqNinja.h"
#include "game/commands/StartupCommand.h"

#include <stdexcept>

namespace game {

namespace {
std::unique_ptr<ApplicationFacade>& instanceSlot() {
    static std::unique_ptr<ApplicationFacade> instance;
    return instance;
}
} // namespace

ApplicationFacade::ApplicationFacade() {
    registerCommand(STARTUP, [] { return std::make_unique<StartupCommand>(); });
}

ApplicationFacade& ApplicationFacade::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        // The constructor is private, so std::make_unique could not call it.
        slot.reset(new ApplicationFacade());
    }
    return *slot;
}

void ApplicationFacade::resetInstance() {
    instanceSlot().reset();
}

void ApplicationFacade::startup(TumbloqNinja& root) {
    sendNotification(STARTUP, &root);
}

engine::Services& ApplicationFacade::services() const {
    if (services_ == nullptr) {
        throw std::logic_error("the hub has no services yet");
    }
    return *services_;
}

// Throws through services() when none are set; a missing opener and a failed opening both end in
// the diagnostic and false.
bool ApplicationFacade::openWebPage(const std::string& url) const {
    engine::Services& outside = services();
    if (outside.urlOpener != nullptr && outside.urlOpener->openUrl(url)) {
        return true;
    }
    outside.log.diagnostic("cannot open " + url + " in the browser");
    return false;
}

} // namespace game
