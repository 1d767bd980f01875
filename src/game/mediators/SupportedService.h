#pragma once

#include "game/ApplicationFacade.h"

namespace game {

// The platform service a mediator stands on, when the platform has it and it works here. Otherwise none,
// and the log gets the mediator's one expected line that says so; the mediator then stays silent.
template <class Service> Service* supportedService(Service* service, const char* unsupportedMessage) {
    if (service == nullptr || !service->isSupported()) {
        ApplicationFacade::getInstance().services().log.expectedDiagnostic(unsupportedMessage);
        return nullptr;
    }
    return service;
}

} // namespace game
