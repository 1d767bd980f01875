#pragma once

#include "engine/mvc/Mediator.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class KeyValueStore;
}

namespace game {

class DataProxy;
class GameData;

// The saved game. When registered it opens the store "AppData", which stays open for the whole run; on
// GET_PERSISTANCE_DATA it fills every saved field of the game state from it (defaults for what is missing or
// of the wrong kind) and answers GET_PERSISTANCE_DATA_REPLAY; each save notification copies its group of
// fields into the store and saves it at once (the store writes it on its own thread).
class PersistenceManagerMediator : public engine::Mediator {
public:
    static constexpr const char* NAME = "PersistenceManagerMediator";
    static constexpr const char* STORE_NAME = "AppData";

    PersistenceManagerMediator();
    ~PersistenceManagerMediator() override;

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const engine::Notification& notification) override;
    // Opens the store through the hub's services; throws std::logic_error when they have no store provider.
    void onRegister() override;

    // The open store, or none before registration; the local leaderboards keep their boards in it.
    engine::KeyValueStore* store() const { return store_.get(); }

private:
    GameData& gameData() const;
    void load();

    std::unique_ptr<engine::KeyValueStore> store_;
    // The game state record, found through the hub once: it is registered at start-up for the whole run, and
    // looking it up at every save (once per coin in the arena) would cost more than the save's own work.
    mutable std::shared_ptr<DataProxy> data_;
};

} // namespace game
