#pragma once

#include "engine/display/Image.h"
#include "engine/events/Event.h"
#include "game/model/MonsterData.h"
#include "game/model/SkinData.h"
#include "game/view/FrameHandler.h"
#include "game/view/components/arena/BaseLootArenaItem.h"
#include "game/view/components/arena/DamageLabel.h"
#include "game/view/components/arena/MonsterHPBar.h"
#include "game/view/components/arena/ShurikenArenaComponent.h"
#include "game/view/components/effects/DestroyCloudEffect.h"
#include "game/view/screens/BaseScreen.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace game {

// The automatic fight: the hero on the left ramp throws stars at the monster on the right one, damage numbers
// rise, poison puffs, and coins and grapes spring from the monster and fall off the bottom, where they count
// as collected. The screen owns all timing and motion, counted in frames; every decision belongs to its
// controller, which it asks through view events and which answers by calling the operations below before
// the event's dispatch returns. Nothing here reacts to touches.
class ScreenArena : public BaseScreen {
public:
    // View events for the controller.
    static constexpr const char* ASKING_FOR_SHURIKEN_DATA = "AskingForShurikenData";
    static constexpr const char* ASKING_FOR_POISON_TRIGGER = "AskingForPoisonTrigger";
    static constexpr const char* ASKING_FOR_LOOT_TRIGGER = "AskingForLootTrigger";
    static constexpr const char* COIN_COLLECTED = "CoinCollected";
    static constexpr const char* GRAPES_COLLECTED = "GrapesCollected";
    static constexpr const char* FIGHT_OVER = "FightOver";

    static constexpr int SHURIKENS_FRAMES_MAX_PADDING = 60;
    static constexpr int SHURIKENS_FRAMES_PADDING_VELOCITY = -5;
    static constexpr int SHURIKENS_FRAMES_MIN_PADDING = 5;
    static constexpr double SHURIKENS_PATH_HEIGHT = 40;
    static constexpr int SHURIKENS_PATHS_NUMBER = 3;
    static constexpr double SHURIKENS_SPEED = 8;
    static constexpr int LOOT_TICKS_FRAMES = 10;
    static constexpr int POISON_TICKS_FRAMES = 60;
    // Once a poison tick finds no star in flight, ticks come POISON_TICKS_FRAMES / this (cut) apart: 18.
    static constexpr double POISON_FAST_TICKS_DIVISOR = 3.2;
    // A star fades in by this much a frame.
    static constexpr double SHURIKEN_ALPHA_SPEED = 0.03;
    // A star starts this far right of the hero's left edge and this far below the top of its lane.
    static constexpr double SHURIKEN_START_X_OFFSET = 5;
    static constexpr double SHURIKEN_START_Y_OFFSET = 2;
    // The hero's left edge stands the ramp's width divided by this right of the ramp.
    static constexpr double HERO_RAMP_DIVISOR = 1.8;
    // The monster's centre stands this share of the ramp's width left of the right edge.
    static constexpr double MONSTER_RAMP_SHARE = 2.0 / 3.0;
    // The treasure's left edge stands the ramp's width divided by this left of the right edge.
    static constexpr double TREASURE_RAMP_DIVISOR = 1.1;
    static constexpr double HP_BAR_WIDTH_SHARE = 0.8;
    static constexpr double HP_BAR_MAX_WIDTH = 80;
    static constexpr double HP_BAR_HEIGHT = 12;
    // The bar's top stands this far above the monster's top.
    static constexpr double HP_BAR_GAP = 25;
    // A new damage number that would land on one still rising is moved up by its own height, at most this
    // many times (and never out over the top edge), so that a busy fight shows a column of readable numbers.
    static constexpr int MAX_LABEL_NUDGES = 8;
    // Room kept in the three lists, so that a fight never grows them frame by frame.
    static constexpr std::size_t LIST_CAPACITY = 64;

    ScreenArena();
    ~ScreenArena() override;

    // Back pauses the fight.
    BackAction backAction() const override { return BackAction::PauseGame; }

    // Puts the skin's hero on the left ramp.
    void setUpForSkin(const SkinData& skinData);
    // Puts the monster, its frozen layer, the freeze crystals and a full HP bar on the right ramp.
    void setUpForMonster(const MonsterData& monsterData);
    // Starts the fight loop afresh; the frame handler is attached once however often this is called.
    void startArena();

    // Answers to "AskingForShurikenData": throw this star, or there is nothing left to throw.
    void addShuriken(std::shared_ptr<ShurikenArenaComponent> shuriken);
    void noKarmaAvailable();
    // Answer to "AskingForPoisonTrigger" with the tick's damage (0 for none: nothing shows).
    void applayPoison(std::int32_t damage);
    // Answer to "AskingForLootTrigger", also used for loot from hits: the item springs from the monster.
    void createLootItem(std::shared_ptr<BaseLootArenaItem> item);
    // Answer to "AskingForLootTrigger" once the kill's loot is used up.
    void setNoMoreLootAvailabel(bool value);

    // Sets the HP bar to the share of hit points left.
    void updateHpBar(double fraction);
    void createNormalDmgLabel(std::int32_t damage);
    void createCritDmgLabel(std::int32_t damage);
    // Shows the monster frozen, for the rest of the fight, with the freeze sound.
    void applyFreez();
    // The monster dies: a cloud burst over it, the treasure in its place, and the kill's loot to come.
    void killMonster();

    bool monsterIsDead() const { return monsterIsDead_; }
    bool outOfKarma() const { return outOfKarma_; }
    bool noMoreLootAvailable() const { return noMoreLootAvailable_; }
    int shurikenFrameCounter() const { return shurikenFrameCounter_; }
    int poisonFrameCounter() const { return poisonFrameCounter_; }
    int lootFrameCounter() const { return lootFrameCounter_; }
    int actuelShurikenPaddingSpeed() const { return actuelShurikenPaddingSpeed_; }
    int currentPoisonTickFrames() const { return currentPoisonTickFrames_; }
    int currentLootFrameTicks() const { return currentLootFrameTicks_; }
    bool waitingForShurikenData() const { return waitingForShurikenData_; }
    bool waitingForPoisonTrigger() const { return waitingForPoisonTrigger_; }
    bool waitingForLootTrigger() const { return waitingForLootTrigger_; }
    // The frame handler is attached: between startArena() and "FightOver".
    bool isRunning() const { return frameHandler_.isRunning(); }

    const std::vector<std::shared_ptr<ShurikenArenaComponent>>& shurikens() const { return shurikens_; }
    const std::vector<std::shared_ptr<DamageLabel>>& labels() const { return labels_; }
    const std::vector<std::shared_ptr<BaseLootArenaItem>>& lootItems() const { return lootItems_; }

    const std::shared_ptr<engine::Image>& leftRamp() const { return leftRamp_; }
    const std::shared_ptr<engine::Image>& rightRamp() const { return rightRamp_; }
    const std::shared_ptr<engine::Sprite>& shurikenLayer() const { return shurikenLayer_; }
    const std::shared_ptr<engine::Sprite>& critLabelLayer() const { return critLabelLayer_; }
    const std::shared_ptr<engine::Sprite>& poisonLabelLayer() const { return poisonLabelLayer_; }
    const std::shared_ptr<engine::Sprite>& normalLabelLayer() const { return normalLabelLayer_; }
    const std::shared_ptr<engine::Sprite>& lootLayer() const { return lootLayer_; }
    const std::shared_ptr<engine::Image>& treasureAndShovel() const { return treasureAndShovel_; }
    const std::shared_ptr<engine::Image>& heroImage() const { return heroImage_; }
    const std::shared_ptr<engine::Image>& monsterImage() const { return monsterImage_; }
    const std::shared_ptr<engine::Image>& monsterFrozenImage() const { return monsterFrozenImage_; }
    const std::shared_ptr<engine::Image>& freezCristals() const { return freezCristals_; }
    const std::shared_ptr<MonsterHPBar>& hpBar() const { return hpBar_; }
    // The kill's cloud burst, once made.
    const std::shared_ptr<DestroyCloudEffect>& cloudBurst() const { return cloudBurst_; }

protected:
    // Lays out the ramps, the layers and the hidden treasure, once.
    void initialize() override;

private:
    void onEnterFrame();
    void moveShurikens();
    void moveLabels();
    void moveLoot();
    void addLabel(std::shared_ptr<DamageLabel> label, engine::Sprite& layer);
    // A new number is moved in from the left or right edge so that its digits are wholly on the screen at
    // their largest, then up, a step of its own height at a time, while it would cover one still rising,
    // and last in from the bottom or top edge: a number cut off by the screen is never shown.
    void keepInsideHorizontally(DamageLabel& label) const;
    void keepClearOfRisingLabels(DamageLabel& label) const;
    void keepInsideVertically(DamageLabel& label) const;
    double rightRampTop() const;
    double monsterLeft() const;
    double monsterTop() const;
    double monsterCentreX() const;

    std::shared_ptr<engine::Image> leftRamp_;
    std::shared_ptr<engine::Image> rightRamp_;
    std::shared_ptr<engine::Sprite> shurikenLayer_;
    std::shared_ptr<engine::Sprite> critLabelLayer_;
    std::shared_ptr<engine::Sprite> poisonLabelLayer_;
    std::shared_ptr<engine::Sprite> normalLabelLayer_;
    std::shared_ptr<engine::Sprite> lootLayer_;
    std::shared_ptr<engine::Image> treasureAndShovel_;
    std::shared_ptr<engine::Image> heroImage_;
    std::shared_ptr<engine::Image> monsterImage_;
    std::shared_ptr<engine::Image> monsterFrozenImage_;
    std::shared_ptr<engine::Image> freezCristals_;
    std::shared_ptr<MonsterHPBar> hpBar_;
    std::shared_ptr<DestroyCloudEffect> cloudBurst_;

    std::vector<std::shared_ptr<ShurikenArenaComponent>> shurikens_;
    std::vector<std::shared_ptr<DamageLabel>> labels_;
    std::vector<std::shared_ptr<BaseLootArenaItem>> lootItems_;

    bool monsterIsDead_ = false;
    bool outOfKarma_ = false;
    bool noMoreLootAvailable_ = true;
    int shurikenFrameCounter_ = 0;
    int poisonFrameCounter_ = 0;
    int lootFrameCounter_ = 0;
    int actuelShurikenPaddingSpeed_ = SHURIKENS_FRAMES_MAX_PADDING;
    int currentPoisonTickFrames_ = POISON_TICKS_FRAMES;
    int currentLootFrameTicks_ = LOOT_TICKS_FRAMES;
    bool waitingForShurikenData_ = false;
    bool waitingForPoisonTrigger_ = false;
    bool waitingForLootTrigger_ = false;
    FrameHandler frameHandler_{*this, [this] { onEnterFrame(); }};

    // The requests are made once and raised again and again, so that asking costs no allocation.
    engine::Event askShurikenEvent_{ASKING_FOR_SHURIKEN_DATA};
    engine::Event askPoisonEvent_{ASKING_FOR_POISON_TRIGGER};
    engine::Event askLootEvent_{ASKING_FOR_LOOT_TRIGGER};
};

} // namespace game
