#pragma once

#include "engine/mvc/Mediator.h"

namespace game {

// The saved game store. It loads the saved fields into the game state on GET_PERSISTANCE_DATA and answers
// with GET_PERSISTANCE_DATA_REPLAY; the fields are read from the "AppData" store once it exists, until then
// a start is a first start.
class PersistenceManagerMediator : public engine::Mediator {
public:
    static constexpr const char* NAME = "PersistenceManagerMediator";
    PersistenceManagerMediator() : engine::Mediator(NAME) {}

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const engine::Notification& notification) override;
};

} // namespace game
