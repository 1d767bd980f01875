/*
 * Hands out references to one member, so callers edit the shared state directly.
 */
#include "game/model/DataProxy.h"

namespace game {

DataProxy::DataProxy() : engine::Proxy(NAME) {}

GameData& DataProxy::gameData() {
    return gameData_;
}

const GameData& DataProxy::gameData() const {
    return gameData_;
}

} // namespace game
