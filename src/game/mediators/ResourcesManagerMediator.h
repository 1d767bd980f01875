#pragma once

#include "engine/core/Timer.h"
#include "engine/mvc/Mediator.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace game {

// The one place where coins and grapes are added, one at a time, and where the four timed potions are
// started, extended and expired. Each change plays its sound, refreshes the header and asks for its save.
// From registration on a 1000 ms timer reads the clock and sets each potion's running flag from its end
// date; until its first tick every flag keeps what it had, even for a saved potion that still runs.
class ResourcesManagerMediator : public engine::Mediator {
public:
    static constexpr const char* NAME = "ResourcesManagerMediator";
    // The time one potion adds, in milliseconds.
    static constexpr double POTION_DURATION = 600000;
    static constexpr double POTION_TICK_MS = 1000;
    // Coins the juice gives at once.
    static constexpr std::int32_t JUICE_COINS = 5;

    ResourcesManagerMediator();
    ~ResourcesManagerMediator() override;

    std::vector<std::string> listNotificationInterests() const override;
    void handleNotification(const engine::Notification& notification) override;
    // Starts the potion timer on the hub's timers.
    void onRegister() override;
    // Stops the potion timer.
    void onRemove() override;

private:
    // Adds that many coins (or grapes), plays the sound once and saves.
    void addCoin(std::int32_t amount);
    void addGrape(std::int32_t amount);
    void applyPotion(std::size_t potion);
    void applyJuice();
    void onPotionTick();

    std::unique_ptr<engine::Timer> potionTimer_;
};

} // namespace game
