#pragma once

#include "engine/mvc/Mediator.h"

namespace game {

// Adds coins and grapes and runs the potions. Registered when the pictures are loaded; its potion tick joins
// with the potion rules.
class ResourcesManagerMediator : public engine::Mediator {
public:
    static constexpr const char* NAME = "ResourcesManagerMediator";
    ResourcesManagerMediator() : engine::Mediator(NAME) {}
};

} // namespace game
