#pragma once

#include "engine/mvc/Mediator.h"
#include "game/model/GameData.h"

namespace game {

// Owns the one game state record of the run; every mediator reaches it through the hub under NAME.
class DataProxy : public engine::Proxy {
public:
    static constexpr const char* NAME = "DataProxy";

    DataProxy();

    // The game state of the DataProxy registered with `hub`.
    static GameData& of(const engine::Facade& hub);

    GameData& gameData();
    const GameData& gameData() const;

private:
    GameData gameData_;
};

} // namespace game
