/*
 * Stores the run's state in plain members behind one-line accessors. A setter writes just its own
 * member, with no range check, no notification and no save, so callers must keep related fields in
 * step. The tracking, shuriken and statistic records and the list of owned skins also come as
 * mutable references, through which callers can edit them in place without a setter. Text and
 * records are taken by value and moved in.
 */
#include "game/model/GameData.h"

#include <utility>

namespace game {

// NaN until first set. Ordered comparisons with NaN are false, so an elapsed-time test must handle
// the unset case explicitly.
double GameData::lastRatingQuestTime() const {
    return lastRatingQuestTime_;
}
void GameData::setLastRatingQuestTime(double value) {
    lastRatingQuestTime_ = value;
}

std::int32_t GameData::ratingQuestShownCounter() const {
    return ratingQuestShownCounter_;
}
void GameData::setRatingQuestShownCounter(std::int32_t value) {
    ratingQuestShownCounter_ = value;
}

bool GameData::ratingQuestAlreadyClicked() const {
    return ratingQuestAlreadyClicked_;
}
// Accepts false as well as true, so a caller can take back a mark it set too early.
void GameData::setRatingQuestAlreadyClicked(bool value) {
    ratingQuestAlreadyClicked_ = value;
}

const TrackingData& GameData::trackingData() const {
    return trackingData_;
}
// The reference stays bound to the member, so a later setTrackingData changes what its holder
// sees.
TrackingData& GameData::trackingData() {
    return trackingData_;
}
void GameData::setTrackingData(TrackingData value) {
    trackingData_ = std::move(value);
}

bool GameData::isTutorialCompleated() const {
    return isTutorialCompleated_;
}
void GameData::setIsTutorialCompleated(bool value) {
    isTutorialCompleated_ = value;
}

bool GameData::isMuted() const {
    return isMuted_;
}
void GameData::setIsMuted(bool value) {
    isMuted_ = value;
}

bool GameData::isVideoAvailable() const {
    return isVideoAvailable_;
}
void GameData::setIsVideoAvailable(bool value) {
    isVideoAvailable_ = value;
}

bool GameData::wasAlredySingedInGameCenter() const {
    return wasAlredySingedInGameCenter_;
}
void GameData::setWasAlredySingedInGameCenter(bool value) {
    wasAlredySingedInGameCenter_ = value;
}

const std::vector<SkinData>& GameData::ownSkinList() const {
    return ownSkinList_;
}
// Adding skins through this reference may reallocate the vector and invalidate iterators and
// references to its elements.
std::vector<SkinData>& GameData::ownSkinList() {
    return ownSkinList_;
}
// Replaces the whole list instead of appending to it; duplicates are kept.
void GameData::setOwnSkinList(std::vector<SkinData> value) {
    ownSkinList_ = std::move(value);
}

const std::optional<std::string>& GameData::actualSkinId() const {
    return actualSkinId_;
}
// Changes the id alone; the full record in skinData_ has to be replaced separately or the two
// disagree.
void GameData::setActualSkinId(std::optional<std::string> value) {
    actualSkinId_ = std::move(value);
}

const std::optional<std::string>& GameData::changeToSkinId() const {
    return changeToSkinId_;
}
// An empty optional clears the pick. The waiting flag changeSkin_ is separate and keeps its value.
void GameData::setChangeToSkinId(std::optional<std::string> value) {
    changeToSkinId_ = std::move(value);
}

bool GameData::changeSkin() const {
    return changeSkin_;
}
void GameData::setChangeSkin(bool value) {
    changeSkin_ = value;
}

// Empty until a record is set, so test it before dereferencing.
const std::optional<SkinData>& GameData::skinData() const {
    return skinData_;
}
void GameData::setSkinData(std::optional<SkinData> value) {
    skinData_ = std::move(value);
}

std::int32_t GameData::collectedKarma() const {
    return collectedKarma_;
}
// Takes the new total, not an increment, and leaves the best score untouched.
void GameData::setCollectedKarma(std::int32_t value) {
    collectedKarma_ = value;
}

std::int32_t GameData::goldAmount() const {
    return goldAmount_;
}
// Overwrites the balance. Callers add or subtract first and must keep that sum within 32 bits,
// since signed overflow is undefined.
void GameData::setGoldAmount(std::int32_t value) {
    goldAmount_ = value;
}

const ShurikenData& GameData::shurikenData() const {
    return shurikenData_;
}
ShurikenData& GameData::shurikenData() {
    return shurikenData_;
}
void GameData::setShurikenData(ShurikenData value) {
    shurikenData_ = std::move(value);
}

std::int32_t GameData::monsterKilled() const {
    return monsterKilled_;
}
// Raising the count does not pick a new look or refill hit points; monsterId_ and actualMonsterHP_
// are set on their own.
void GameData::setMonsterKilled(std::int32_t value) {
    monsterKilled_ = value;
}

const std::optional<std::string>& GameData::monsterId() const {
    return monsterId_;
}
void GameData::setMonsterId(std::optional<std::string> value) {
    monsterId_ = std::move(value);
}

bool GameData::isLevelUp() const {
    return isLevelUp_;
}
void GameData::setIsLevelUp(bool value) {
    isLevelUp_ = value;
}

std::int32_t GameData::actualMonsterHP() const {
    return actualMonsterHP_;
}
// Not clamped: a value below zero after a heavy hit would be stored as it is.
void GameData::setActualMonsterHP(std::int32_t value) {
    actualMonsterHP_ = value;
}

std::int32_t GameData::grapesAmount() const {
    return grapesAmount_;
}
void GameData::setGrapesAmount(std::int32_t value) {
    grapesAmount_ = value;
}

std::int32_t GameData::arenaCollectedLootGold() const {
    return arenaCollectedLootGold_;
}
// Separate from goldAmount_: writing the loot here does not credit the balance.
void GameData::setArenaCollectedLootGold(std::int32_t value) {
    arenaCollectedLootGold_ = value;
}

std::int32_t GameData::arenaCollectedLootGrapes() const {
    return arenaCollectedLootGrapes_;
}
void GameData::setArenaCollectedLootGrapes(std::int32_t value) {
    arenaCollectedLootGrapes_ = value;
}

std::int32_t GameData::highScoreDistance() const {
    return highScoreDistance_;
}
// Writes without comparing, so a lower value would replace the record; callers check against
// highScoreDistance() first.
void GameData::setHighScoreDistance(std::int32_t value) {
    highScoreDistance_ = value;
}

std::int32_t GameData::highScoreDamage() const {
    return highScoreDamage_;
}
void GameData::setHighScoreDamage(std::int32_t value) {
    highScoreDamage_ = value;
}

bool GameData::potionDamageIsActive() const {
    return potionDamageIsActive_;
}
// Flag and end date are independent members, here and for the other three potions: changing one
// never updates the other.
void GameData::setPotionDamageIsActive(bool value) {
    potionDamageIsActive_ = value;
}

double GameData::potionDamageEndDate() const {
    return potionDamageEndDate_;
}
// Passing NaN returns the date to its unset state.
void GameData::setPotionDamageEndDate(double value) {
    potionDamageEndDate_ = value;
}

bool GameData::potionPoisonIsActive() const {
    return potionPoisonIsActive_;
}
void GameData::setPotionPoisonIsActive(bool value) {
    potionPoisonIsActive_ = value;
}

double GameData::potionPoisonEndDate() const {
    return potionPoisonEndDate_;
}
void GameData::setPotionPoisonEndDate(double value) {
    potionPoisonEndDate_ = value;
}

bool GameData::potionFreezIsActive() const {
    return potionFreezIsActive_;
}
void GameData::setPotionFreezIsActive(bool value) {
    potionFreezIsActive_ = value;
}

double GameData::potionFreezEndDate() const {
    return potionFreezEndDate_;
}
void GameData::setPotionFreezEndDate(double value) {
    potionFreezEndDate_ = value;
}

bool GameData::potionLootIsActive() const {
    return potionLootIsActive_;
}
void GameData::setPotionLootIsActive(bool value) {
    potionLootIsActive_ = value;
}

double GameData::potionLootEndDate() const {
    return potionLootEndDate_;
}
void GameData::setPotionLootEndDate(double value) {
    potionLootEndDate_ = value;
}

const StatisticData& GameData::statisticData() const {
    return statisticData_;
}
// Lets counters be updated in place, without copying the record out and back.
StatisticData& GameData::statisticData() {
    return statisticData_;
}
void GameData::setStatisticData(StatisticData value) {
    statisticData_ = std::move(value);
}

} // namespace game
