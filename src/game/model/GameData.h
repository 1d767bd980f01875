#pragma once

#include "game/model/ShurikenData.h"
#include "game/model/SkinData.h"
#include "game/model/StatisticData.h"
#include "game/model/TrackingData.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace game {

// The whole state of a running game. Exactly one lives for the whole run, inside DataProxy; whoever
// changes a field announces the change itself. Times are milliseconds since the epoch, NaN while unset.
class GameData {
public:
    // When the rating request was last shown.
    double lastRatingQuestTime() const;
    void setLastRatingQuestTime(double value);

    std::int32_t ratingQuestShownCounter() const;
    void setRatingQuestShownCounter(std::int32_t value);

    // The player pressed the rating button; the request never comes back.
    bool ratingQuestAlreadyClicked() const;
    void setRatingQuestAlreadyClicked(bool value);

    // Labels for the next analytics event.
    const TrackingData& trackingData() const;
    TrackingData& trackingData();
    void setTrackingData(TrackingData value);

    // Both "Base Damage" and "Accuracy" are upgraded; hides the tutorial arrows.
    bool isTutorialCompleated() const;
    void setIsTutorialCompleated(bool value);

    bool isMuted() const;
    void setIsMuted(bool value);

    bool isVideoAvailable() const;
    void setIsVideoAvailable(bool value);

    // Once signed in to the online game service: sign in again at start-up.
    bool wasAlredySingedInGameCenter() const;
    void setWasAlredySingedInGameCenter(bool value);

    // Owned skins; only their ids matter, and an id may appear more than once.
    const std::vector<SkinData>& ownSkinList() const;
    std::vector<SkinData>& ownSkinList();
    void setOwnSkinList(std::vector<SkinData> value);

    // The worn skin.
    const std::optional<std::string>& actualSkinId() const;
    void setActualSkinId(std::optional<std::string> value);

    // Skin picked in the laboratory, not yet worn.
    const std::optional<std::string>& changeToSkinId() const;
    void setChangeToSkinId(std::optional<std::string> value);

    // A picked skin waits for the next fade into the main menu.
    bool changeSkin() const;
    void setChangeSkin(bool value);

    // The full record of the worn skin, replaced as a whole when it changes.
    const std::optional<SkinData>& skinData() const;
    void setSkinData(std::optional<SkinData> value);

    // Shurikens collected in the current gate run.
    std::int32_t collectedKarma() const;
    void setCollectedKarma(std::int32_t value);

    std::int32_t goldAmount() const;
    void setGoldAmount(std::int32_t value);

    const ShurikenData& shurikenData() const;
    ShurikenData& shurikenData();
    void setShurikenData(ShurikenData value);

    // Monsters killed so far: the player's level.
    std::int32_t monsterKilled() const;
    void setMonsterKilled(std::int32_t value);

    // The current monster's look.
    const std::optional<std::string>& monsterId() const;
    void setMonsterId(std::optional<std::string> value);

    // The last fight killed its monster.
    bool isLevelUp() const;
    void setIsLevelUp(bool value);

    std::int32_t actualMonsterHP() const;
    void setActualMonsterHP(std::int32_t value);

    std::int32_t grapesAmount() const;
    void setGrapesAmount(std::int32_t value);

    // Coins picked up in the current fight plus those dug after it.
    std::int32_t arenaCollectedLootGold() const;
    void setArenaCollectedLootGold(std::int32_t value);

    std::int32_t arenaCollectedLootGrapes() const;
    void setArenaCollectedLootGrapes(std::int32_t value);

    // Best karma collected in one run.
    std::int32_t highScoreDistance() const;
    void setHighScoreDistance(std::int32_t value);

    // Best damage dealt in one fight.
    std::int32_t highScoreDamage() const;
    void setHighScoreDamage(std::int32_t value);

    // Each potion's flag follows its end date, which is the one that is saved.
    bool potionDamageIsActive() const;
    void setPotionDamageIsActive(bool value);

    double potionDamageEndDate() const;
    void setPotionDamageEndDate(double value);

    bool potionPoisonIsActive() const;
    void setPotionPoisonIsActive(bool value);

    double potionPoisonEndDate() const;
    void setPotionPoisonEndDate(double value);

    bool potionFreezIsActive() const;
    void setPotionFreezIsActive(bool value);

    double potionFreezEndDate() const;
    void setPotionFreezEndDate(double value);

    bool potionLootIsActive() const;
    void setPotionLootIsActive(bool value);

    double potionLootEndDate() const;
    void setPotionLootEndDate(double value);

    const StatisticData& statisticData() const;
    StatisticData& statisticData();
    void setStatisticData(StatisticData value);

private:
    double lastRatingQuestTime_ = std::numeric_limits<double>::quiet_NaN();
    std::int32_t ratingQuestShownCounter_ = 0;
    bool ratingQuestAlreadyClicked_ = false;
    TrackingData trackingData_;
    bool isTutorialCompleated_ = false;
    bool isMuted_ = false;
    bool isVideoAvailable_ = false;
    bool wasAlredySingedInGameCenter_ = false;
    std::vector<SkinData> ownSkinList_;
    std::optional<std::string> actualSkinId_;
    std::optional<std::string> changeToSkinId_;
    bool changeSkin_ = false;
    std::optional<SkinData> skinData_;
    std::int32_t collectedKarma_ = 0;
    std::int32_t goldAmount_ = 0;
    ShurikenData shurikenData_;
    std::int32_t monsterKilled_ = 0;
    std::optional<std::string> monsterId_;
    bool isLevelUp_ = false;
    std::int32_t actualMonsterHP_ = 0;
    std::int32_t grapesAmount_ = 0;
    std::int32_t arenaCollectedLootGold_ = 0;
    std::int32_t arenaCollectedLootGrapes_ = 0;
    std::int32_t highScoreDistance_ = 0;
    std::int32_t highScoreDamage_ = 0;
    bool potionDamageIsActive_ = false;
    double potionDamageEndDate_ = std::numeric_limits<double>::quiet_NaN();
    bool potionPoisonIsActive_ = false;
    double potionPoisonEndDate_ = std::numeric_limits<double>::quiet_NaN();
    bool potionFreezIsActive_ = false;
    double potionFreezEndDate_ = std::numeric_limits<double>::quiet_NaN();
    bool potionLootIsActive_ = false;
    double potionLootEndDate_ = std::numeric_limits<double>::quiet_NaN();
    StatisticData statisticData_;
};

} // namespace game
