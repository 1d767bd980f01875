// The arena's combat rules, driven through the screen's own requests with chosen rolls.
#include "game/arena/ArenaFixture.h"

#include "game/model/LootUtil.h"
#include "game/model/MonsterUtil.h"
#include "game/view/components/arena/CoinArenaItem.h"
#include "game/view/components/arena/CriticalDamageLabel.h"
#include "game/view/components/arena/GrapesArenaItem.h"
#include "game/view/components/arena/NormalDamageLabel.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <limits>

using namespace game;
using ::testing::ElementsAre;

namespace {

// Rolls that make a chance of less than 99 % fail, or any chance of 1 % or more succeed.
constexpr double FAIL = 0.995;
// A roll succeeds when a hundred times its value is at most the chance in percent, so a scripted
// 0.40 still meets 40 % while 0.41 does not.
constexpr double PASS = 0.0;
// MID fills the places where a draw picks a value, such as an item's speed, and the test expects
// nothing of the outcome.
constexpr double MID = 0.5;

// Scripts for hit() follow the order in which a hit draws: damage if it has a range, critical, two
// values the tests leave at MID, poison, freeze unless already frozen, then loot. A dropped item
// takes a kind and two speeds more, and a kill can end with a draw for the next look. One value
// too many or too few shifts the later ones onto the wrong question.
class ArenaCombat : public gametest::ArenaFixture {
protected:
    ShurikenData& shuriken() { return gameData().shurikenData(); }
    // Enters a later fight (tutorial behind the player) against the monster after `kills` kills.
    void enterLaterFight(std::int32_t karma, std::int32_t kills) {
        // The kill count has to be in place before the arena opens, because registration derives
        // the monster's hit points from it: 3 kills give 26.
        gameData().setMonsterKilled(kills);
        enterArena(karma, 5);
    }
    std::int32_t hp() { return gameData().actualMonsterHP(); }
    // Names received since `from`, in order.
    std::vector<std::string> receivedSince(std::size_t from) const {
        // The result is a copy, so names that arrive later do not change a list already taken.
        return {spy->received.begin() + static_cast<std::ptrdiff_t>(from), spy->received.end()};
    }
};

// The arena is entered with leftovers of an earlier fight in the game data, so a value that merely
// kept its default cannot pass for one that was reset.
TEST_F(ArenaCombat, RegistrationStartsAtFullHitPointsAndClearsTheLastFight) {
    GameData& data = gameData();
    data.setMonsterKilled(2);
    // Two kills mean 14 hit points; this 3 would show through if the old value were carried over.
    data.setActualMonsterHP(3);
    data.setIsLevelUp(true);
    data.setArenaCollectedLootGold(9);
    data.setArenaCollectedLootGrapes(4);
    data.setMonsterId(std::string(MonsterUtil::MONSTER_ID_5_HYDRA_MONSTER));
    // Leaves just the notifications that entering sends, which the order checks below rely on.
    spy->received.clear();
    enterArena(4, 5);
    EXPECT_EQ(hp(), 14);
    EXPECT_EQ(mediator().startMonsterHP(), 14);
    EXPECT_EQ(mediator().collectedKarma(), 4);
    EXPECT_FALSE(data.isLevelUp());
    EXPECT_EQ(data.arenaCollectedLootGold(), 0);
    EXPECT_EQ(data.arenaCollectedLootGrapes(), 0);
    EXPECT_TRUE(mediator().firstLootBonus());
    EXPECT_FALSE(mediator().isFirstArenaScenario());
    EXPECT_TRUE(screen->isRunning()); // no tutorial after three fights
    EXPECT_EQ(screen->monsterImage()->texture(),
              TextureManager::getInstance().getTexture(art::ID_5_HydraMonster));
    EXPECT_EQ(screen->heroImage()->texture(),
              TextureManager::getInstance().getTexture(*data.skinData()->heroSkin_Class()));
    // The run's 4 karma beat the best distance of a new game.
    EXPECT_EQ(data.highScoreDistance(), 4);
    const auto& got = spy->received;
    // Gives the index of a name's first arrival, or the list's size when it did not come, so a
    // name that must come earlier fails its check if it is missing.
    const auto at = [&](const char* name) { return std::find(got.begin(), got.end(), name) - got.begin(); };
    EXPECT_LT(at(ApplicationFacade::UPDATE_RESOURCES_HEADER), at(ApplicationFacade::SAVE_HIGHSCORE));
    EXPECT_LT(at(ApplicationFacade::SAVE_HIGHSCORE), at(ApplicationFacade::UPDATE_ONLINE_LEADER_BOARD_SCORE));
    EXPECT_EQ(got.back(), ApplicationFacade::CHECK_VIDEO_AD_AVAILABLE_STATUS);
    EXPECT_EQ(count(ApplicationFacade::SHOW_POP_UP), 0);
}

// Karma is spent on the throw itself, hit or miss, so 2 + 6 throws use up the 8 the fight starts
// with.
TEST_F(ArenaCombat, EachThrowTakesOneKarmaAndRefreshesTheHeaderUntilNoneIsLeft) {
    gameData().shurikenData().setAccuracy_lvl(0); // 40 %
    enterLaterFight(8, 3);
    // Entering has already refreshed the header, so the throws are counted from here.
    const int headers = count(ApplicationFacade::UPDATE_RESOURCES_HEADER);
    askForShuriken(0.40, 0.0);  // 40 <= 40: a hit, lane 0
    askForShuriken(0.41, 0.99); // a miss, lane 2
    EXPECT_EQ(gameData().collectedKarma(), 6);
    EXPECT_EQ(count(ApplicationFacade::UPDATE_RESOURCES_HEADER), headers + 2);
    ASSERT_EQ(screen->shurikens().size(), 2u);
    const ShurikenArenaComponent& first = *screen->shurikens()[0];
    const ShurikenArenaComponent& second = *screen->shurikens()[1];
    EXPECT_FALSE(first.miss());
    EXPECT_TRUE(second.miss());
    // The worn skin's star and spin.
    const SkinData& skin = *gameData().skinData();
    EXPECT_DOUBLE_EQ(first.rotationSpeed(), skin.shuriken_config_rotation_speed());
    EXPECT_EQ(first.image()->texture(),
              TextureManager::getInstance().getTexture(*skin.heroSkin_Shuriken_Class()));
    // Each lane a third of the 40-unit band lower, from the hero's top.
    const engine::Image& hero = *screen->heroImage();
    EXPECT_DOUBLE_EQ(first.x(), hero.x() + 5);
    EXPECT_DOUBLE_EQ(first.y(), hero.y() + 2);
    EXPECT_DOUBLE_EQ(second.y(), hero.y() + 2 * 40.0 / 3 + 2);
    EXPECT_EQ(first.alpha(), 0);
    for (int i = 0; i < 6; ++i) {
        askForShuriken(FAIL);
    }
    EXPECT_EQ(gameData().collectedKarma(), 0);
    // Spending the last karma does not yet set the flag; that takes a further request which finds
    // none.
    EXPECT_FALSE(screen->outOfKarma());
    chance.script({0.25}); // not to be taken
    askForShurikenWithoutKarma();
    EXPECT_EQ(chance.scriptedLeft(), 1u);
    EXPECT_TRUE(screen->outOfKarma());
    // The refused request adds neither a star nor a header refresh, so both stay at 8.
    EXPECT_EQ(screen->shurikens().size(), 8u);
    EXPECT_EQ(count(ApplicationFacade::UPDATE_RESOURCES_HEADER), headers + 8);
}

// One run of the guarantee: the starting karma, the fights played before, whether the monster is
// hurt before the last throw, and whether that throw must hit.
struct GuaranteeCase {
    std::int32_t karma;
    std::int32_t fightsPlayed;
    bool hurtBeforeLastThrow;
    bool lastHits;
};

class ArenaGuarantee : public ArenaCombat, public ::testing::WithParamInterface<GuaranteeCase> {};

// The guarantee overrules a failed accuracy roll for the last star alone. In a later fight it
// needs a start of 2 to 5 karma and a monster still at full hit points; in the first fight 1 and 7
// karma both get it.
TEST_P(ArenaGuarantee, TheLastStarOfAShortOrFirstFightHitsAnUnhurtMonster) {
    const GuaranteeCase c = GetParam();
    // With 3 kills the monster has 26 hit points, so the 1 damage below leaves it alive at 25. The
    // first-fight cases keep these kills too: the number of fights played decides what is a first
    // fight.
    gameData().setMonsterKilled(3);
    enterArena(c.karma, c.fightsPlayed);
    for (std::int32_t i = 0; i < c.karma; ++i) {
        // With 3 karma this is i == 2: two stars are thrown, the monster is hurt, then the last
        // star goes out.
        if (c.hurtBeforeLastThrow && i == c.karma - 1) {
            hit({FAIL, MID, MID, FAIL, FAIL, FAIL}); // 1 damage, nothing else
            ASSERT_LT(hp(), mediator().startMonsterHP());
        }
        askForShuriken(FAIL); // every roll against the accuracy fails
    }
    ASSERT_EQ(screen->shurikens().size(), static_cast<std::size_t>(c.karma));
    // Stops before the last star, which is judged on its own; with 1 karma there is nothing to
    // check here.
    for (std::int32_t i = 0; i + 1 < c.karma; ++i) {
        EXPECT_TRUE(screen->shurikens()[static_cast<std::size_t>(i)]->miss());
    }
    EXPECT_EQ(!screen->shurikens().back()->miss(), c.lastHits);
}

// The cases sit on the limits: 1 and 6 karma fall just outside the range, 3 karma fails through
// the hurt monster alone, and the last two are first fights, where the range does not count.
INSTANTIATE_TEST_SUITE_P(Karma, ArenaGuarantee,
                         ::testing::Values(GuaranteeCase{1, 5, false, false},
                                           GuaranteeCase{2, 5, false, true}, GuaranteeCase{5, 5, false, true},
                                           GuaranteeCase{6, 5, false, false},
                                           GuaranteeCase{3, 5, true, false}, GuaranteeCase{7, 0, false, true},
                                           GuaranteeCase{1, 0, false, true}));

// The multiplier reaches from the second hit on. Were it applied to the freezing hit as well, the
// first label would read 6 instead of 2.
TEST_F(ArenaCombat, AFreezingHitIsNotMultipliedButEveryLaterHitIs) {
    shuriken().setDamage_lvl(2);                     // 2 to 6
    shuriken().setFreez_lvl(10);                     // 20 %
    shuriken().setFreez_damage_multiplikator_lvl(1); // x3
    enterLaterFight(5, 3);                           // 26 hit points
    hit({PASS, FAIL, MID, MID, FAIL, 0.20, FAIL});   // 2 damage; 20 <= 20 freezes
    EXPECT_TRUE(mediator().monsterIsFrozen());
    EXPECT_TRUE(screen->freezCristals()->visible());
    EXPECT_TRUE(screen->monsterFrozenImage()->visible());
    EXPECT_TRUE(screen->monsterImage()->visible());
    hit({PASS, FAIL, MID, MID, FAIL, FAIL}); // no freeze roll any more: 2 x 3
    // 0.99 x 5 is 4.95, cut to 4 before the lowest damage of 2 is added.
    hit({0.99, FAIL, MID, MID, FAIL, FAIL}); // 2 + 0.99 x 5 = 6, x 3
    EXPECT_THAT(labelTexts(), ElementsAre("2", "6", "18"));
    EXPECT_EQ(mediator().damageDealt(), 26); // 2 + 6 + 18 kills it exactly
    EXPECT_TRUE(mediator().monsterKilled());
    EXPECT_TRUE(screen->monsterIsDead());
    // The kill itself has to hide the ice, which was still showing when the last hit landed.
    EXPECT_FALSE(screen->freezCristals()->visible());
    EXPECT_FALSE(screen->monsterFrozenImage()->visible());
}

// The order of the factors is what counts: the critical bonus turns 6 into 18 first, and the
// poison takes half of that, 9 a tick. Half of the plain 6 would be 3.
TEST_F(ArenaCombat, ACriticalPoisoningHitPoisonsFromTheMultipliedDamage) {
    shuriken().setDamage_lvl(2);
    shuriken().setCritical_damage_bonus_lvl(1);       // x3
    shuriken().setPoison_damage_multiplikator_lvl(2); // 0.5 of the hit per tick
    enterLaterFight(5, 5);                            // 61 hit points
    hit({0.99, 0.01, MID, MID, PASS, FAIL, FAIL});    // 6, critical (1 <= 1): 18, poisoned
    EXPECT_THAT(labelTexts(), ElementsAre("18"));
    EXPECT_NE(dynamic_cast<const CriticalDamageLabel*>(screen->labels()[0].get()), nullptr);
    EXPECT_EQ(screen->critLabelLayer()->numChildren(), 1);
    ASSERT_EQ(mediator().poisonDataArray().size(), 1u);
    EXPECT_DOUBLE_EQ(mediator().poisonDataArray()[0].poisonDamagePerTick(), 9);
    EXPECT_EQ(mediator().poisonDataArray()[0].poisonDuration(), 10);
    // One request is one tick: it takes 9 from the 43 hit points left, shows its own label and
    // uses up one of the 10 ticks.
    askForPoison();
    EXPECT_EQ(hp(), 61 - 18 - 9);
    EXPECT_THAT(labelTexts(), ElementsAre("18", "9"));
    EXPECT_EQ(screen->poisonLabelLayer()->numChildren(), 1);
    EXPECT_EQ(mediator().poisonDataArray()[0].poisonDuration(), 9);
    // A plain hit's label goes to its own layer.
    hit({PASS, FAIL, MID, MID, FAIL, FAIL, FAIL});
    EXPECT_NE(dynamic_cast<const NormalDamageLabel*>(screen->labels().back().get()), nullptr);
    EXPECT_EQ(screen->normalLabelLayer()->numChildren(), 1);
}

// At 0.2 of 1 damage a tick is worth 0.2, which is raised to 1, so ten ticks take the monster from
// 385 to 375.
TEST_F(ArenaCombat, PoisonTicksDealAtLeastOneStackAndRunOut) {
    shuriken().setPoison_damage_multiplikator_lvl(0); // 0.2 of the hit's 1 damage
    enterLaterFight(5, 10);                           // 386 hit points
    askForPoison();                                   // no poison: nothing happens
    EXPECT_EQ(hp(), 386);
    EXPECT_EQ(screen->poisonLabelLayer()->numChildren(), 0);
    hit({FAIL, MID, MID, PASS, FAIL, FAIL});
    // Counted after the hit, so that the difference holds the ticks' refreshes alone.
    const int headers = count(ApplicationFacade::UPDATE_RESOURCES_HEADER);
    for (int tick = 1; tick <= 10; ++tick) {
        askForPoison();
        EXPECT_EQ(hp(), 385 - tick) << tick; // 0.2 deals 1
    }
    EXPECT_EQ(count(ApplicationFacade::UPDATE_RESOURCES_HEADER), headers + 10);
    EXPECT_TRUE(mediator().poisonDataArray().empty());
    // An eleventh request finds the list empty: no damage, no label and no header refresh.
    askForPoison();
    EXPECT_EQ(hp(), 375);
    EXPECT_EQ(count(ApplicationFacade::UPDATE_RESOURCES_HEADER), headers + 10);
    EXPECT_EQ(screen->poisonLabelLayer()->numChildren(), 10);
    // Two poisons of 1.1 a tick deal 2.2, cut to 2.
    shuriken().setPoison_damage_multiplikator_lvl(6);
    // The hits still deal 1, so level 6 gives each poison 1 x 1.1. The two hits take 375 to 373,
    // and the joint tick takes it to 371.
    hit({FAIL, MID, MID, PASS, FAIL, FAIL});
    hit({FAIL, MID, MID, PASS, FAIL, FAIL});
    askForPoison();
    EXPECT_EQ(hp(), 375 - 2 - 2);
}

// The loot rolls sit on or just past a limit: 0.50 meets the first hit's chance, 0.15 meets the
// usual one and 0.16 misses it, 0.30 meets the frozen one and 0.31 misses it.
TEST_F(ArenaCombat, LootComesAtHalfOnTheFirstHitThenFifteenAndThirtyWhileFrozen) {
    shuriken().setFreez_lvl(15); // 30 %
    enterLaterFight(5, 10);
    hit({FAIL, MID, MID, FAIL, FAIL, 0.50, PASS, MID, MID}); // the first hit's 50 %: a coin
    hit({FAIL, MID, MID, FAIL, FAIL, 0.16});                 // 15 %: nothing
    hit({FAIL, MID, MID, FAIL, FAIL, 0.15, 0.95, MID, MID}); // 15 %: grapes (9.5 > 8)
    // The freeze is settled before the loot roll of the same hit; at the unfrozen 15 % this 0.30
    // would fail.
    hit({FAIL, MID, MID, FAIL, 0.30, 0.30, PASS, MID, MID}); // freezes; already 30 %
    hit({FAIL, MID, MID, FAIL, 0.31});                       // frozen, 30 %: nothing
    // With the loot potion one successful roll yields two items, and each draws its own kind and
    // speeds.
    gameData().setPotionLootIsActive(true);
    hit({FAIL, MID, MID, FAIL, 0.30, PASS, MID, MID, PASS, MID, MID}); // two items
    const auto& items = screen->lootItems();
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0]->lootKind(), LootUtil::ArenaLootKind::Coin);
    EXPECT_NE(dynamic_cast<const GrapesArenaItem*>(items[1].get()), nullptr);
    // Every item springs from the monster's left edge and top.
    const engine::Image& monster = *screen->monsterImage();
    // Items start on whole units, so the image's position has to be cut the same way before
    // comparing.
    EXPECT_DOUBLE_EQ(items[0]->x(), std::trunc(monster.x()));
    EXPECT_DOUBLE_EQ(items[0]->y(), std::trunc(monster.y()));
    EXPECT_EQ(items[0]->currentStageHeight(), 960);
    EXPECT_EQ(screen->lootLayer()->numChildren(), 5);
}

TEST_F(ArenaCombat, TheFirstFightDropsNoLootFromHitsAndOnlyCoinsAfterTheKill) {
    enterArena(3, 0);
    EXPECT_TRUE(mediator().isFirstArenaScenario());
    // No kills yet means 1 hit point, so a single hit of 1 damage ends the fight.
    EXPECT_EQ(hp(), 1);
    hit({FAIL, MID, MID, FAIL, FAIL, PASS, PASS}); // the loot roll would pass any chance; then the next look
    EXPECT_TRUE(screen->lootItems().empty());
    // The first hit's bonus is used up although this fight held the loot back.
    EXPECT_FALSE(mediator().firstLootBonus());
    EXPECT_TRUE(screen->monsterIsDead());
    EXPECT_EQ(gameData().monsterId(), std::string(MonsterUtil::MONSTER_ID_2_DUMMY_MONSTER));
    EXPECT_EQ(mediator().afterKillLootAmount(), 2);
    for (int i = 0; i < 2; ++i) {
        chance.script({MID, MID}); // only the speeds: no kind is drawn
        askForLoot();
        EXPECT_EQ(chance.scriptedLeft(), 0u);
    }
    ASSERT_EQ(screen->lootItems().size(), 2u);
    for (const auto& item : screen->lootItems()) {
        EXPECT_NE(dynamic_cast<const CoinArenaItem*>(item.get()), nullptr);
    }
    EXPECT_FALSE(screen->noMoreLootAvailable());
    // The flag is raised by the request that finds nothing left, not by the drop of the second
    // coin.
    askForLoot();
    EXPECT_TRUE(screen->noMoreLootAvailable());
    EXPECT_EQ(screen->lootItems().size(), 2u);
}

// The label shows the full 45, while the damage counted stops at the 5 hit points the monster had.
// That total becomes the damage record, so the surplus must stay out of it.
TEST_F(ArenaCombat, TheKillRaisesTheLevelAndItsDamageCountsOnlyUpToTheMonstersHitPoints) {
    shuriken().setDamage_lvl(15);
    gameData().setPotionDamageIsActive(true); // 45 damage, no roll
    // The end lies 600000 ms ahead of the test's clock, so the potion has not run out when the hit
    // lands.
    gameData().setPotionDamageEndDate(wallClock.nowMs() + 600000);
    enterLaterFight(4, 1); // 5 hit points
    // Marks the end of what entering sent; the lists below start here.
    const std::size_t from = spy->received.size();
    hit({FAIL, MID, MID, FAIL, FAIL, FAIL, 0.999}); // the last roll picks the last of the next looks
    EXPECT_THAT(labelTexts(), ElementsAre("45"));
    EXPECT_EQ(mediator().damageDealt(), 5);
    EXPECT_EQ(hp(), 0);
    EXPECT_EQ(gameData().monsterKilled(), 2);
    EXPECT_TRUE(gameData().isLevelUp());
    EXPECT_EQ(gameData().monsterId(), std::string(MonsterUtil::MONSTER_ID_12_SMALL_DRAGON_MONSTER));
    // Two pieces for each level reached: 2 kills make 4.
    EXPECT_EQ(mediator().afterKillLootAmount(), 4);
    EXPECT_THAT(receivedSince(from), ElementsAre(ApplicationFacade::SAVE_ACTUAL_MONSTER_ID,
                                                 ApplicationFacade::TRACK_LEVEL_UP_EVENT,
                                                 ApplicationFacade::UPDATE_RESOURCES_HEADER));
    // The new level is on disk with the next look from the kill on, long before the fight's end.
    {
        // The store is opened in a block of its own so that the handle is gone before the fight
        // goes on.
        auto saved = stores.open("AppData");
        EXPECT_EQ(saved->get("monsterKilled"), engine::StoreValue(2));
        EXPECT_EQ(saved->get("monsterId"),
                  engine::StoreValue(std::string(MonsterUtil::MONSTER_ID_12_SMALL_DRAGON_MONSTER)));
    }
    EXPECT_TRUE(log.contains("arena kill 2"));
    // The screen shows the kill.
    EXPECT_TRUE(screen->monsterIsDead());
    EXPECT_FALSE(screen->monsterImage()->visible());
    EXPECT_FALSE(screen->hpBar()->visible());
    EXPECT_TRUE(screen->treasureAndShovel()->visible());
    ASSERT_TRUE(screen->cloudBurst());
    EXPECT_TRUE(screen->cloudBurst()->isRunning());
    EXPECT_EQ(screen->cloudBurst()->parent(), screen.get());
    EXPECT_EQ(screen->children().back(), screen->cloudBurst());
    EXPECT_EQ(screen->hpBar()->fill()->quadWidth(), 0);

    // Karma left when the monster dies is lost at the end; the damage record is the capped damage.
    screen->dispatchEventWith(ScreenArena::FIGHT_OVER);
    // hit() spent none of the 4 karma, so this 0 comes from the end of the fight.
    EXPECT_EQ(gameData().collectedKarma(), 0);
    EXPECT_EQ(gameData().highScoreDamage(), 5);
    EXPECT_EQ(gameData().statisticData().arenasPlayAmount(), 6);
    // Skips the three names of the kill checked above. What is left is the end of the fight, where
    // the saves go out before the result pop-up.
    EXPECT_THAT(receivedSince(from + 3),
                ElementsAre(ApplicationFacade::SAVE_HIGHSCORE,
                            ApplicationFacade::UPDATE_ONLINE_LEADER_BOARD_SCORE, ApplicationFacade::SAVE_ALL,
                            ApplicationFacade::SHOW_POP_UP));
    const auto result = popUp<ArenaFinishedPopUp>();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->titelLabel()->text(), "Level Up!");
    // The distance is the karma the run started with, unaffected by its reset to 0.
    EXPECT_EQ(result->distanceItem()->label()->text(), "4");
    EXPECT_EQ(result->damageItem()->label()->text(), "5");
    EXPECT_EQ(result->level(), 2);
    EXPECT_TRUE(result->isLevelUp());
}

// Entering with 50 karma only equals the old distance, and a tie is no record; 1 damage stays far
// below 1000.
TEST_F(ArenaCombat, AFightWithoutARecordSavesNoHighScore) {
    gameData().setHighScoreDistance(50);
    gameData().setHighScoreDamage(1000);
    enterLaterFight(50, 3);
    hit({FAIL, MID, MID, FAIL, FAIL, FAIL});
    screen->dispatchEventWith(ScreenArena::FIGHT_OVER);
    EXPECT_EQ(count(ApplicationFacade::SAVE_HIGHSCORE), 0);
    EXPECT_EQ(count(ApplicationFacade::UPDATE_ONLINE_LEADER_BOARD_SCORE), 0);
    // The general save goes out even without a record.
    EXPECT_EQ(count(ApplicationFacade::SAVE_ALL), 1);
    EXPECT_EQ(gameData().highScoreDistance(), 50);
    EXPECT_EQ(gameData().highScoreDamage(), 1000);
    const auto result = popUp<ArenaFinishedPopUp>();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->titelLabel()->text(), "Defeat...");
    EXPECT_EQ(result->damageItem()->label()->text(), "1");
    EXPECT_FALSE(result->isLevelUp());
    EXPECT_EQ(result->level(), 3);
}

// One level's loot: the kills before the fight, the total worth expected and the number of items
// it is spread over. The loot is normally twice the kill count after the fight, so 1 kill before
// gives 2 x 2 = 4.
struct KillLootCase {
    std::int32_t killsBefore;
    std::int64_t loot;
    std::size_t items;
};

class ArenaKillLoot : public ArenaCombat, public ::testing::WithParamInterface<KillLootCase> {};

TEST_P(ArenaKillLoot, AKillDropsAtMostThreeHundredItemsWorthTheWholeLoot) {
    const KillLootCase c = GetParam();
    shuriken().setDamage_lvl(15);
    gameData().setPotionDamageIsActive(true); // 45 damage, no roll
    gameData().setPotionDamageEndDate(wallClock.nowMs() + 600000);
    enterLaterFight(4, c.killsBefore);
    // Set after entering, because registration fills the hit points up again. With 1 left, the 45
    // damage kills at the highest levels too.
    gameData().setActualMonsterHP(1);
    hit({FAIL, MID, MID, FAIL, FAIL, FAIL, 0.999});
    ASSERT_TRUE(mediator().monsterKilled());
    std::size_t asked = 0;
    // Allows one request more than there are items: with 4 items, asked runs from 0 to 4 and the
    // fifth request sets the flag. The limit also ends the loop if the flag does not come, which
    // the assertion behind it then reports.
    while (!screen->noMoreLootAvailable() && asked++ <= c.items) {
        chance.script({MID, MID, MID});
        askForLoot();
    }
    ASSERT_TRUE(screen->noMoreLootAvailable());
    const auto& items = screen->lootItems();
    ASSERT_EQ(items.size(), c.items);
    std::int64_t worth = 0;
    for (const auto& item : items) {
        // Together with the sum this settles the small loots: 4 items of at least 1 that add up to
        // 4 are all worth 1.
        EXPECT_GE(item->worth(), 1);
        worth += item->worth();
    }
    EXPECT_EQ(worth, c.loot);
    if (c.loot == static_cast<std::int64_t>(c.items)) {
        EXPECT_EQ(items.front()->worth(), 1);
    }
}

// The cases step over the limit of 300 items and end at the largest level. There 2 x 2147483647
// would not fit 32 bits, and the loot expected is 2147483647 itself.
INSTANTIATE_TEST_SUITE_P(Levels, ArenaKillLoot,
                         ::testing::Values(KillLootCase{1, 4, 4}, // normal play: one coin or grape per item
                                           KillLootCase{149, 300, 300}, // the last level with single items
                                           KillLootCase{150, 302, 300}, // two of them worth 2
                                           KillLootCase{std::numeric_limits<std::int32_t>::max() - 1,
                                                        std::numeric_limits<std::int32_t>::max(), 300}));

TEST_F(ArenaCombat, CollectedLootIsCountedAndCredited) {
    enterLaterFight(5, 3);
    const std::int32_t gold = gameData().goldAmount();
    const std::int32_t grapes = gameData().grapesAmount();
    // An event without data counts as one piece.
    screen->dispatchEventWith(ScreenArena::COIN_COLLECTED);
    screen->dispatchEventWith(ScreenArena::COIN_COLLECTED);
    screen->dispatchEventWith(ScreenArena::GRAPES_COLLECTED);
    EXPECT_EQ(gameData().arenaCollectedLootGold(), 2);
    EXPECT_EQ(gameData().arenaCollectedLootGrapes(), 1);
    EXPECT_EQ(count(ApplicationFacade::ADD_COINS_AMOUNT), 2);
    EXPECT_EQ(count(ApplicationFacade::ADD_GRAPES_AMOUNT), 1);
    EXPECT_EQ(gameData().goldAmount(), gold + 2); // the resource manager adds them
    EXPECT_EQ(gameData().grapesAmount(), grapes + 1);
    // An item of a big loot is worth more than one.
    engine::Event bigCoin(ScreenArena::COIN_COLLECTED, false, std::int32_t{7});
    // The data carries the worth: 2 + 7 makes 9, both in the fight's count and in the gold added.
    screen->dispatchEvent(bigCoin);
    EXPECT_EQ(gameData().arenaCollectedLootGold(), 9);
    EXPECT_EQ(gameData().goldAmount(), gold + 9);
}

} // namespace
