#include "game/model/TutorialUtil.h"

#include "game/model/ShurikenUtil.h"

#include <cstdint>

namespace game {

TutorialUtil::TutorialStep TutorialUtil::getTutorialStep(const GameData& data) {
    const std::int32_t gold = data.goldAmount();
    const std::int32_t damageLvl = data.shurikenData().damage_lvl();
    const std::int32_t accuracyLvl = data.shurikenData().accuracy_lvl();
    if (damageLvl == 0) {
        const std::int32_t damagePrice = ShurikenUtil::getUpgradePrice(ShurikenUtil::TITEL_DAMAGE, damageLvl);
        return gold >= damagePrice && data.monsterKilled() > 0 ? TutorialStep::UpgradeDamage
                                                               : TutorialStep::None;
    }
    if (accuracyLvl > 0) {
        return TutorialStep::BothUpgradesBought;
    }
    const std::int32_t accuracyPrice =
        ShurikenUtil::getUpgradePrice(ShurikenUtil::TITEL_ACCURACY, accuracyLvl);
    if (gold >= accuracyPrice) {
        return TutorialStep::UpgradeAccuracy;
    }
    return data.grapesAmount() > 0 ? TutorialStep::BuyCoinsInLabor : TutorialStep::None;
}

} // namespace game
