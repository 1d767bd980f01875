#include "game/mediators/ResourcesManagerMediator.h"

#include "engine/core/Saturating.h"
#include "game/ApplicationFacade.h"
#include "game/SoundManager.h"
#include "game/model/DataProxy.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace game {

namespace {

GameData& gameData() {
    return DataProxy::of(ApplicationFacade::getInstance());
}

// One timed potion: the notification that applies it and its two fields in the game state.
struct Potion {
    const char* notification;
    bool (GameData::*isActive)() const;
    void (GameData::*setIsActive)(bool);
    double (GameData::*endDate)() const;
    void (GameData::*setEndDate)(double);
};

constexpr std::array<Potion, 4> POTIONS = {{
    {ApplicationFacade::APPLAY_RED_POTION, &GameData::potionDamageIsActive,
     &GameData::setPotionDamageIsActive, &GameData::potionDamageEndDate, &GameData::setPotionDamageEndDate},
    {ApplicationFacade::APPLAY_GOLD_POTION, &GameData::potionLootIsActive, &GameData::setPotionLootIsActive,
     &GameData::potionLootEndDate, &GameData::setPotionLootEndDate},
    {ApplicationFacade::APPLAY_BLUE_POTION, &GameData::potionFreezIsActive, &GameData::setPotionFreezIsActive,
     &GameData::potionFreezEndDate, &GameData::setPotionFreezEndDate},
    {ApplicationFacade::APPLAY_GREEN_POTION, &GameData::potionPoisonIsActive,
     &GameData::setPotionPoisonIsActive, &GameData::potionPoisonEndDate, &GameData::setPotionPoisonEndDate},
}};

double nowMs() {
    return ApplicationFacade::getInstance().services().wallClock.nowMs();
}

} // namespace

ResourcesManagerMediator::ResourcesManagerMediator() : engine::Mediator(NAME) {}

ResourcesManagerMediator::~ResourcesManagerMediator() = default;

std::vector<std::string> ResourcesManagerMediator::listNotificationInterests() const {
    std::vector<std::string> interests{ApplicationFacade::ADD_COINS_AMOUNT,
                                       ApplicationFacade::ADD_GRAPES_AMOUNT};
    for (const Potion& potion : POTIONS) {
        interests.emplace_back(potion.notification);
    }
    interests.emplace_back(ApplicationFacade::APPLAY_JUCE_POTION);
    return interests;
}

void ResourcesManagerMediator::handleNotification(const engine::Notification& notification) {
    const std::string& name = notification.getName();
    // Every sender adds one coin or one grape per notification, so the body's amount is not read.
    // The body is the amount (1 for every item but the big loot of a very high level); none counts as 1.
    if (name == ApplicationFacade::ADD_COINS_AMOUNT) {
        addCoin(std::max(notification.bodyOr<std::int32_t>(1), 0));
        return;
    }
    if (name == ApplicationFacade::ADD_GRAPES_AMOUNT) {
        addGrape(std::max(notification.bodyOr<std::int32_t>(1), 0));
        return;
    }
    if (name == ApplicationFacade::APPLAY_JUCE_POTION) {
        applyJuice();
        return;
    }
    for (std::size_t i = 0; i < POTIONS.size(); ++i) {
        if (name == POTIONS[i].notification) {
            applyPotion(i);
            return;
        }
    }
}

void ResourcesManagerMediator::onRegister() {
    potionTimer_ = std::make_unique<engine::Timer>(ApplicationFacade::getInstance().services().timers,
                                                   POTION_TICK_MS, [this] { onPotionTick(); });
    potionTimer_->start();
}

void ResourcesManagerMediator::onRemove() {
    potionTimer_.reset();
}

void ResourcesManagerMediator::addCoin(std::int32_t amount) {
    GameData& data = gameData();
    data.setGoldAmount(engine::saturatingAdd<std::int32_t>(data.goldAmount(), amount));
    SoundManager::getInstance().playSound(SoundManager::SOUND_ID_COINS_COLLECTED);
    sendNotification(ApplicationFacade::UPDATE_RESOURCES_HEADER);
    sendNotification(ApplicationFacade::SAVE_GOLD_VALUE);
}

void ResourcesManagerMediator::addGrape(std::int32_t amount) {
    GameData& data = gameData();
    data.setGrapesAmount(engine::saturatingAdd<std::int32_t>(data.grapesAmount(), amount));
    SoundManager::getInstance().playSoundInChannel(SoundManager::SOUND_ID_GRAPES_COLLECTED);
    sendNotification(ApplicationFacade::UPDATE_RESOURCES_HEADER);
    sendNotification(ApplicationFacade::SAVE_GRAPES_VALUE);
}

void ResourcesManagerMediator::applyPotion(std::size_t potion) {
    const Potion& p = POTIONS[potion];
    GameData& data = gameData();
    // A running potion is extended from its end date, so potions of one colour stack without limit. A
    // running flag without a usable end date starts afresh, so the potion bought is never lost.
    const double endDate = (data.*p.endDate)();
    const bool extend = (data.*p.isActive)() && std::isfinite(endDate);
    (data.*p.setEndDate)((extend ? endDate : nowMs()) + POTION_DURATION);
    (data.*p.setIsActive)(true);
    SoundManager::getInstance().playSound(SoundManager::SOUND_ID_BUY_POTION);
    sendNotification(ApplicationFacade::UPDATE_RESOURCES_HEADER);
    sendNotification(ApplicationFacade::SAVE_CONSUMABLE_ITEMS_DATA);
}

void ResourcesManagerMediator::applyJuice() {
    GameData& data = gameData();
    data.setGoldAmount(engine::saturatingAdd(data.goldAmount(), JUICE_COINS));
    SoundManager::getInstance().playSound(SoundManager::SOUND_ID_BUY_POTION);
    sendNotification(ApplicationFacade::UPDATE_RESOURCES_HEADER);
    // The laboratory saves the coins itself right after the juice.
    sendNotification(ApplicationFacade::SAVE_CONSUMABLE_ITEMS_DATA);
}

void ResourcesManagerMediator::onPotionTick() {
    const double now = nowMs();
    GameData& data = gameData();
    for (const Potion& p : POTIONS) {
        // An end date of 0 (none saved) or one not set reads as not running.
        (data.*p.setIsActive)(now <= (data.*p.endDate)());
    }
    sendNotification(ApplicationFacade::UPDATE_RESOURCES_HEADER);
}

} // namespace game
