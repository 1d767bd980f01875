#pragma once

#include "game/model/GameData.h"

namespace game {

// Where a new player stands on the way to the first two shuriken upgrades, Base Damage and then Accuracy.
// The main menu and the forge point their tutorial arrows by it.
class TutorialUtil {
public:
    enum class TutorialStep {
        // Nothing to point at: no monster killed yet, the coins short of the next upgrade with no grape to
        // turn into coins, or Accuracy bought while Base Damage is still at level 0.
        None,
        // Base Damage at level 0, coins for its first level and at least one monster killed.
        UpgradeDamage,
        // Base Damage bought, Accuracy at level 0 and coins for its first level.
        UpgradeAccuracy,
        // Base Damage bought, Accuracy at level 0, coins short of its price and at least one grape for the
        // laboratory's coin juice.
        BuyCoinsInLabor,
        // Both have a level.
        BothUpgradesBought,
    };

    static TutorialStep getTutorialStep(const GameData& data);
};

} // namespace game
