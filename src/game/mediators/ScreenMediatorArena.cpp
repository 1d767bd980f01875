#include "game/mediators/ScreenMediatorArena.h"

#include "art/ArtClasses.h"
#include "engine/core/RandomSource.h"
#include "engine/core/Saturating.h"
#include "game/ApplicationFacade.h"
#include "game/model/DataProxy.h"
#include "game/model/LootUtil.h"
#include "game/model/MonsterUtil.h"
#include "game/model/ShurikenUtil.h"
#include "game/view/components/arena/CoinArenaItem.h"
#include "game/view/components/arena/GrapesArenaItem.h"
#include "game/view/components/arena/ShurikenArenaComponent.h"
#include "game/view/events/ShurikenHitEvent.h"
#include "game/view/popup/ArenaFinishedPopUp.h"
#include "game/view/popup/ArenaTutorialPopUp.h"

#include <algorithm>

namespace game {

namespace {

// What a collected item is worth: the screen's event carries it; an event without it is one coin or grape.
std::int32_t worthOf(const engine::Event& event) {
    // The pointer form of any_cast gives null for a missing value or another type instead of
    // throwing. A worth of 0 or less is raised to 1.
    const auto* worth = std::any_cast<std::int32_t>(&event.data());
    return worth != nullptr ? std::max(*worth, 1) : 1;
}

engine::RandomSource& random() {
    return ApplicationFacade::getInstance().services().random;
}

} // namespace

GameData& ScreenMediatorArena::gameData() {
    return DataProxy::of(ApplicationFacade::getInstance());
}

std::vector<std::string> ScreenMediatorArena::listNotificationInterests() const {
    return {ApplicationFacade::START_ARENA};
}

void ScreenMediatorArena::handleNotification(const engine::Notification& notification) {
    if (notification.getName() == ApplicationFacade::START_ARENA) {
        // The delayed start: during the tutorial fights onRegister() opens a pop-up instead of
        // starting, and the fight begins when this notification arrives.
        view()->startArena();
    }
}

void ScreenMediatorArena::onRegister() {
    // 1. The screen's requests.
    listenToView(ScreenArena::ASKING_FOR_SHURIKEN_DATA, [this](engine::Event&) { onShurikenRequest(); });
    listenToView(ScreenArena::ASKING_FOR_POISON_TRIGGER, [this](engine::Event&) { onPoisonRequest(); });
    listenToView(ScreenArena::ASKING_FOR_LOOT_TRIGGER, [this](engine::Event&) { onLootRequest(); });
    listenToView(ShurikenHitEvent::SHURIKEN_HIT, [this](engine::Event&) { onShurikenHit(); });
    listenToView(ScreenArena::COIN_COLLECTED, [this](engine::Event& e) { onCoinCollected(worthOf(e)); });
    listenToView(ScreenArena::GRAPES_COLLECTED, [this](engine::Event& e) { onGrapesCollected(worthOf(e)); });
    listenToView(ScreenArena::FIGHT_OVER, [this](engine::Event&) { onFightOver(); });

    GameData& data = gameData();
    // 2. The hero and the monster; a look that is no monster's (never saved by the game) shows the first one.
    if (data.skinData()) {
        view()->setUpForSkin(*data.skinData());
    }
    MonsterData monster = MonsterUtil::getMonsterDataForId(data.monsterId().value_or(""));
    if (monster.monsterImageClass() == nullptr) {
        monster = MonsterUtil::getMonsterDataForId(MonsterUtil::MONSTER_ID_1_START_MONSTER);
    }
    view()->setUpForMonster(monster);
    // 3. Every fight starts at full hit points.
    startMonsterHP_ = MonsterUtil::getMonsterHP(data.monsterKilled());
    // The start value is also kept in startMonsterHP_, as the full length of the hit point bar and
    // as the mark of an unhurt monster.
    data.setActualMonsterHP(startMonsterHP_);
    // 4.
    sendNotification(ApplicationFacade::UPDATE_RESOURCES_HEADER);
    // 5.
    monsterIsFrozen_ = false;
    poisonDataArray_.clear();
    firstLootBonus_ = true;
    // 6. With no damage dealt yet this can only record the run's karma as the best distance.
    damageDealt_ = 0;
    updateHighScores();
    // 7.
    collectedKarma_ = data.collectedKarma();
    damageDealt_ = 0;
    // These two tallies cover this fight alone and feed the result pop-up; they are separate from
    // the player's total coins and grapes.
    data.setArenaCollectedLootGold(0);
    data.setArenaCollectedLootGrapes(0);
    data.setIsLevelUp(false);
    afterKillLootAmount_ = 0;
    afterKillLootItems_ = 0;
    monsterKilled_ = false;
    // 8.
    const std::int32_t fightsPlayed = data.statisticData().arenasPlayAmount();
    // onFightOver() raises the count only at the end, so the flag, taken once here, holds for the
    // whole first fight.
    isFirstArenaScenario_ = fightsPlayed == 0;
    // 9.
    if (fightsPlayed >= TUTORIAL_FIGHTS) {
        view()->startArena();
    } else {
        showTutorialPopUp();
    }
    // 10.
    sendNotification(ApplicationFacade::CHECK_VIDEO_AD_AVAILABLE_STATUS);
}

void ScreenMediatorArena::showTutorialPopUp() {
    auto popUp = std::make_shared<ArenaTutorialPopUp>();
    popUp->setTitel(ArenaTutorialPopUp::TITEL);
    popUp->addMessage(ArenaTutorialPopUp::MESSAGE);
    sendNotification(ApplicationFacade::SHOW_POP_UP, ArenaTutorialPopUp::createConfig(std::move(popUp)));
}

// Pays for one star, decides whether it will hit and hands it to the screen. Without karma no star
// is made and the screen is told so.
void ScreenMediatorArena::onShurikenRequest() {
    GameData& data = gameData();
    if (data.collectedKarma() <= 0) {
        view()->noKarmaAvailable();
        return;
    }
    // The star is paid for before its roll, so from here on a karma of 0 means that this is the
    // last one.
    data.setCollectedKarma(data.collectedKarma() - 1);
    const SkinData* skin = data.skinData() ? &*data.skinData() : nullptr;
    // Without skin data the star takes the first model and a rotation speed of 0.
    const ArtClass* shurikenClass = skin != nullptr ? skin->heroSkin_Shuriken_Class() : nullptr;
    auto shuriken = std::make_shared<ShurikenArenaComponent>(shurikenClass != nullptr ? *shurikenClass
                                                                                      : art::ShurikenModel_1);
    shuriken->setRotationSpeed(skin != nullptr ? skin->shuriken_config_rotation_speed() : 0);
    bool hits = engine::chancePercent(random(), ShurikenUtil::getAccuracy(data.shurikenData()));
    // The last star is sure to hit in the very first fight, and in a short fight while nothing has hurt the
    // monster.
    if (data.collectedKarma() == 0) {
        // Judged by the karma the fight began with, since the count in the game state has reached
        // 0 by now.
        const bool shortFight =
            collectedKarma_ >= GUARANTEED_HIT_MIN_KARMA && collectedKarma_ <= GUARANTEED_HIT_MAX_KARMA;
        // Hit points still at their start value mean that neither a star nor poison has done
        // damage. The first fight does not ask for this: its last star hits either way.
        if (isFirstArenaScenario_ || (shortFight && data.actualMonsterHP() >= startMonsterHP_)) {
            hits = true;
        }
    }
    // Only the outcome is fixed here. The damage is worked out when the screen reports the hit
    // with SHURIKEN_HIT.
    shuriken->setMiss(!hits);
    view()->addShuriken(std::move(shuriken));
    sendNotification(ApplicationFacade::UPDATE_RESOURCES_HEADER);
}

// Settles one hit, and its steps build on each other. With a base damage of 10, a freeze factor of
// 1.5 and a critical factor of 2, the damage goes from 10 to 15 to 30, the label shows 30 and the
// poison is reckoned from 30. Loot is rolled before the damage is dealt, so the killing hit can
// drop an item too.
void ScreenMediatorArena::onShurikenHit() {
    GameData& data = gameData();
    const ShurikenData& shurikenData = data.shurikenData();
    engine::RandomSource& chance = random();
    // 1. to 3. The damage, with the freeze factor and then the critical factor.
    std::int32_t damage = ShurikenUtil::computeDamage(shurikenData, data.potionDamageIsActive(), chance);
    if (monsterIsFrozen_) {
        damage = engine::saturatingCast<std::int32_t>(
            damage * ShurikenUtil::getFreezDamageMultiplikator(shurikenData));
    }
    if (engine::chancePercent(chance, ShurikenUtil::getCritChance(shurikenData))) {
        damage = engine::saturatingCast<std::int32_t>(damage *
                                                      ShurikenUtil::getCritDamageMultiplikator(shurikenData));
        view()->createCritDmgLabel(damage);
    } else {
        view()->createNormalDmgLabel(damage);
    }
    // 4. A poison from the damage after both factors.
    if (engine::chancePercent(chance,
                              ShurikenUtil::getPoisonChance(shurikenData, data.potionPoisonIsActive()))) {
        PoisonData poison;
        poison.setPoisonDuration(ShurikenUtil::getPoisonDuration(shurikenData, data.potionPoisonIsActive()));
        // The tick damage is fixed now as a share of this hit: a factor of 0.5 on 30 gives 15 per
        // tick.
        poison.setPoisonDamagePerTick(ShurikenUtil::getPoisonDmgMultiplayer(shurikenData) * damage);
        // Poisons stack: a new one is added beside those still running and neither replaces nor
        // lengthens them.
        poisonDataArray_.push_back(poison);
    }
    // 5. The hit that freezes is not multiplied itself.
    if (!monsterIsFrozen_ && engine::chancePercent(chance, ShurikenUtil::getFreezChance(
                                                               shurikenData, data.potionFreezIsActive()))) {
        // No handler here clears the flag, so the monster stays frozen for the rest of the fight
        // and the condition above skips further freeze rolls.
        monsterIsFrozen_ = true;
        view()->applyFreez();
    }
    // 6. Loot; the first hit uses the first-hit bonus up even in the very first fight, which drops nothing
    // from hits.
    double lootChance = monsterIsFrozen_ ? LOOT_CHANCE_FROZEN : LOOT_CHANCE;
    // Later cases override earlier ones: the first-hit chance replaces the frozen one, and the
    // very first fight replaces both with 0. A hit that has just frozen the monster already counts
    // as frozen here.
    if (firstLootBonus_) {
        lootChance = LOOT_CHANCE_FIRST_HIT;
        firstLootBonus_ = false;
    }
    if (isFirstArenaScenario_) {
        lootChance = 0;
    }
    // The roll is taken even at 0 %, which never drops anything.
    const bool lootRolled = engine::chancePercent(chance, lootChance);
    if (lootRolled && lootChance > 0) {
        createLootItem();
        // The second item gets its own roll for its kind, so the pair may be a coin and grapes.
        if (data.potionLootIsActive()) {
            createLootItem();
        }
    }
    // 7. and 8.
    damageMonster(damage);
    sendNotification(ApplicationFacade::UPDATE_RESOURCES_HEADER);
}

// Deals one poison tick. The running poisons add up and each loses 1 from its duration, so a
// duration of 3 lasts three ticks. Two poisons of 2.5 and 3.5 per tick deal 6 together.
void ScreenMediatorArena::onPoisonRequest() {
    if (poisonDataArray_.empty()) {
        // The screen gets an answer even when no poison is running.
        view()->applayPoison(0);
        return;
    }
    double sum = 0;
    for (PoisonData& poison : poisonDataArray_) {
        if (poison.poisonDuration() > 0) {
            sum += poison.poisonDamagePerTick();
            poison.setPoisonDuration(poison.poisonDuration() - 1);
        }
    }
    // A tick does at least 1 damage while a poison is listed, so a sum of 0.4 still costs the
    // monster 1.
    const std::int32_t damage = engine::saturatingCast<std::int32_t>(std::max(sum, 1.0));
    // Removal comes after the sum, so a poison's last tick still counts and the poison is gone by
    // the next request.
    std::erase_if(poisonDataArray_, [](const PoisonData& poison) { return poison.poisonDuration() <= 0; });
    damageMonster(damage);
    view()->applayPoison(damage);
    sendNotification(ApplicationFacade::UPDATE_RESOURCES_HEADER);
}

// Hands out one item of the kill's loot per request, until nothing is left.
void ScreenMediatorArena::onLootRequest() {
    if (afterKillLootItems_ > 0 && afterKillLootAmount_ > 0) {
        // The loot left spread evenly over the items left, the first ones taking what does not divide.
        const std::int32_t worth = afterKillLootAmount_ / afterKillLootItems_ +
                                   (afterKillLootAmount_ % afterKillLootItems_ != 0 ? 1 : 0);
        // A loot of 10 in 4 items goes out as 3, 3, 2 and 2: each share is rounded up from what is
        // left, and the last item takes exactly the rest.
        createLootItem(worth);
        afterKillLootAmount_ -= worth;
        --afterKillLootItems_;
    } else {
        // This is also the answer before a kill, since both counts start the fight at 0.
        view()->setNoMoreLootAvailabel(true);
    }
}

void ScreenMediatorArena::createLootItem(std::int32_t worth) {
    // The very first fight takes its kind from the tutorial's own rule, which is not given the
    // random source.
    const LootUtil::ArenaLootKind kind = isFirstArenaScenario_
                                             ? LootUtil::getTutorialScenarioLootArenaItemKind()
                                             : LootUtil::getLootArenaItemKind(random());
    std::shared_ptr<BaseLootArenaItem> item;
    if (kind == LootUtil::ArenaLootKind::Coin) {
        item = std::make_shared<CoinArenaItem>();
    } else {
        item = std::make_shared<GrapesArenaItem>();
    }
    item->setWorth(worth);
    view()->createLootItem(std::move(item));
}

// Takes the damage of hits and poison alike, moves the bar and, when the hit points run out,
// carries out the kill.
void ScreenMediatorArena::damageMonster(std::int32_t amount) {
    GameData& data = gameData();
    damageDealt_ = engine::saturatingAdd(damageDealt_, amount);
    data.setActualMonsterHP(engine::saturatingSub(data.actualMonsterHP(), amount));
    const double left =
        startMonsterHP_ > 0 ? static_cast<double>(data.actualMonsterHP()) / startMonsterHP_ : 0;
    // A blow of 8 on a monster with 5 of 20 left gives -3 / 20, which is shown as an empty bar.
    view()->updateHpBar(std::max(0.0, left));
    // Damage that lands after the kill stops here, so the level does not rise twice and the loot
    // is not set anew.
    if (data.actualMonsterHP() > 0 || monsterKilled_) {
        return;
    }
    // The kill: the level rises at once and the next monster's look is chosen and saved.
    data.setActualMonsterHP(0);
    data.setMonsterKilled(engine::saturatingAdd(data.monsterKilled(), 1));
    data.setMonsterId(std::string(MonsterUtil::getNextMonsterId(random())));
    // Saves the new level together with the next monster's look.
    sendNotification(ApplicationFacade::SAVE_ACTUAL_MONSTER_ID);
    ApplicationFacade::getInstance().services().log.record("arena kill " +
                                                           std::to_string(data.monsterKilled()));
    // The count has already risen, so 1 is taken off to reach the level of the monster just
    // beaten: when it goes from 4 to 5, the loot is that of level 4.
    afterKillLootAmount_ = std::max(LootUtil::getLootForLevel(data.monsterKilled() - 1), 0);
    // There are never more items than units of loot, so each item is worth at least 1. A loot of 0
    // makes no items.
    afterKillLootItems_ = std::min(afterKillLootAmount_, MAX_LOOT_ITEMS_PER_KILL);
    // The loot is set before this call, so a request the screen makes from within it already finds
    // the amounts.
    view()->killMonster();
    monsterKilled_ = true;
    data.setIsLevelUp(true);
    sendNotification(ApplicationFacade::TRACK_LEVEL_UP_EVENT);
    // The killing blow's excess does not count.
    damageDealt_ = std::min(damageDealt_, MonsterUtil::getMonsterHP(data.monsterKilled() - 1));
}

void ScreenMediatorArena::onCoinCollected(std::int32_t worth) {
    GameData& data = gameData();
    // This only counts the pick-up for the result pop-up. The player's coins are raised by
    // ResourcesManagerMediator, which reads the worth from the notification's body.
    data.setArenaCollectedLootGold(engine::saturatingAdd(data.arenaCollectedLootGold(), worth));
    sendNotification(ApplicationFacade::ADD_COINS_AMOUNT, worth);
}

void ScreenMediatorArena::onGrapesCollected(std::int32_t worth) {
    GameData& data = gameData();
    data.setArenaCollectedLootGrapes(engine::saturatingAdd(data.arenaCollectedLootGrapes(), worth));
    sendNotification(ApplicationFacade::ADD_GRAPES_AMOUNT, worth);
}

// Runs at both ends of a fight: the distance can rise only at the start, because onFightOver()
// sets the karma to 0 before calling, and the damage only at the end. Equalling a record changes
// nothing, and without a new record no save is asked for.
void ScreenMediatorArena::updateHighScores() {
    GameData& data = gameData();
    bool changed = false;
    if (data.highScoreDistance() < data.collectedKarma()) {
        data.setHighScoreDistance(data.collectedKarma());
        changed = true;
    }
    if (data.highScoreDamage() < damageDealt_) {
        data.setHighScoreDamage(damageDealt_);
        changed = true;
    }
    if (changed) {
        sendNotification(ApplicationFacade::SAVE_HIGHSCORE);
        sendNotification(ApplicationFacade::UPDATE_ONLINE_LEADER_BOARD_SCORE);
    }
}

void ScreenMediatorArena::onFightOver() {
    GameData& data = gameData();
    // Karma left over after a kill is lost.
    data.setCollectedKarma(0);
    updateHighScores();
    StatisticData& statistics = data.statisticData();
    // Raised before SAVE_ALL, so the stored state includes this fight and the next one no longer
    // counts as the first.
    statistics.setArenasPlayAmount(engine::saturatingAdd(statistics.arenasPlayAmount(), 1));
    sendNotification(ApplicationFacade::SAVE_ALL);
    showResultPopUp();
}

void ScreenMediatorArena::showResultPopUp() {
    const GameData& data = gameData();
    auto popUp = std::make_shared<ArenaFinishedPopUp>();
    popUp->setTitel(monsterKilled_ ? ArenaFinishedPopUp::LEVEL_UP_TITEL : ArenaFinishedPopUp::DEFEAT_TITEL);
    popUp->addImageSkin(data.skinData() ? data.skinData()->skin_Frame_Class() : nullptr);
    // Shows the karma the fight began with, as the count in the game state has been set to 0 by
    // now. The level is the one after a kill, if there was one.
    popUp->addScoreElements(collectedKarma_, damageDealt_, data.monsterKilled(), data.isLevelUp());
    popUp->addTreasureBigItem(data.arenaCollectedLootGold(), data.arenaCollectedLootGrapes());
    sendNotification(ApplicationFacade::SHOW_POP_UP, ArenaFinishedPopUp::createConfig(std::move(popUp)));
}

} // namespace game
