#pragma once

#include "engine/platform/Services.h"

namespace game {

// The game's root object: constructing it hands the outside world to the hub and starts the game.
class TumbloqNinja {
public:
    explicit TumbloqNinja(engine::Services& services);
    TumbloqNinja(const TumbloqNinja&) = delete;
    TumbloqNinja& operator=(const TumbloqNinja&) = delete;

    engine::Services& services() const { return services_; }

private:
    engine::Services& services_;
};

} // namespace game
