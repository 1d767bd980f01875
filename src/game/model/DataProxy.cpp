#include "game/model/DataProxy.h"

#include "engine/mvc/Facade.h"

namespace game {

DataProxy::DataProxy() : engine::Proxy(NAME) {}

GameData& DataProxy::of(const engine::Facade& hub) {
    return hub.retrieveProxyAs<DataProxy>(NAME)->gameData();
}

GameData& DataProxy::gameData() {
    return gameData_;
}

const GameData& DataProxy::gameData() const {
    return gameData_;
}

} // namespace game
