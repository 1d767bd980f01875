#include "game/GameFixture.h"

#include "game/mediators/CoreGameMediator.h"
#include "game/mediators/ResourcesManagerMediator.h"
#include "game/view/components/header/ResourcesHeader.h"

#include <gmock/gmock.h>

#include <cstdint>
#include <string>

using namespace game;
using ::testing::ElementsAre;

namespace {

// In milliseconds, the unit of the wall clock and of the potion end dates.
constexpr double MINUTE = 60000;

// The real game, run until the header exists and the resource manager ticks.
class ResourcesHeaderTest : public gametest::GameFixture {
protected:
    void startGame() {
        start();
        stepUntil([&] { return hub().hasMediator(ResourcesManagerMediator::NAME); }, 200);
        ASSERT_TRUE(hub().hasMediator(ResourcesManagerMediator::NAME));
    }
    ResourcesHeader& header() { return *core()->header(); }
    // Runs the frames of one resource manager tick (1000 ms on the timers' clock).
    void oneTick() {
        const double until = timers.now() + 1000;
        stepUntil([&] { return timers.now() >= until; }, 200);
    }
    // The potion countdowns in the order of the top row, visible or not.
    std::vector<bool> potionsShown() {
        ResourcesHeader& h = header();
        return {h.potionDamageItem()->visible(), h.potionLootItem()->visible(),
                h.potionFreezItem()->visible(), h.potionPoisonItem()->visible()};
    }
};

TEST_F(ResourcesHeaderTest, EachScreenShowsItsAmountsAndEveryRunningCountdown) {
    startGame();
    GameData& d = gameData();
    // Damage and freeze run while loot and poison stay off, so the checks can tell a shown row
    // from one that shows every potion regardless.
    d.setPotionDamageEndDate(wallClock.nowMs() + 3 * MINUTE);
    d.setPotionDamageIsActive(true);
    d.setPotionFreezEndDate(wallClock.nowMs() + 4 * MINUTE);
    d.setPotionFreezIsActive(true);
    hub().sendNotification(ApplicationFacade::UPDATE_RESOURCES_HEADER);

    struct Case {
        const char* screenId;
        bool gold, grapes, karma, monsterHP, potions;
    };
    // Gold goes with grapes on the menu screens, karma replaces both in play, and the arena adds
    // the monster's hit points. The order matters: the unknown screen comes between two visits to
    // the arena to show that hiding is undone.
    const Case cases[] = {
        {"ScreenMainMenue", true, true, false, false, true},
        {"ScreenForge", true, true, false, false, true},
        {"ScreenLabor", true, true, false, false, true},
        {"ScreenInGame", false, false, true, false, true},
        {"ScreenArena", false, false, true, true, true},
        {"ScreenNoSuchThing", false, false, false, false, false},
        // Back on a screen of the game the countdowns show again.
        {"ScreenArena", false, false, true, true, true},
    };
    ResourcesHeader& h = header();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screenId);
        h.updateHeaderForActualScreen(c.screenId);
        EXPECT_EQ(h.goldItem()->visible(), c.gold);
        EXPECT_EQ(h.grapesItem()->visible(), c.grapes);
        EXPECT_EQ(h.karmaItem()->visible(), c.karma);
        EXPECT_EQ(h.monsterHPItem()->visible(), c.monsterHP);
        // The second and fourth countdowns stay hidden on every screen because their potions are
        // not running.
        EXPECT_THAT(potionsShown(), ElementsAre(c.potions, false, c.potions, false));
    }

    // An update on an unknown screen does not bring the countdowns back.
    h.updateHeaderForActualScreen("ScreenNoSuchThing");
    // Both potions are still active in GameData, so only the remembered screen id can keep them
    // hidden here.
    hub().sendNotification(ApplicationFacade::UPDATE_RESOURCES_HEADER);
    EXPECT_THAT(potionsShown(), ElementsAre(false, false, false, false));
}

TEST_F(ResourcesHeaderTest, AmountsAreAbbreviatedOnTheirOwnItems) {
    startGame();
    GameData& d = gameData();
    // The four amounts give four different texts, so a value sent to the wrong item is noticed.
    // 10500 is an exact half and rounds up to 11k.
    d.setGoldAmount(12345);
    d.setGrapesAmount(7);
    d.setCollectedKarma(10500);
    d.setActualMonsterHP(2500000);
    // No frame is stepped before the labels are read, so the header has to take over the amounts
    // while the notification is being sent.
    hub().sendNotification(ApplicationFacade::UPDATE_RESOURCES_HEADER);
    ResourcesHeader& h = header();
    EXPECT_EQ(h.goldItem()->label()->text(), "12k");
    EXPECT_EQ(h.grapesItem()->label()->text(), "7");
    EXPECT_EQ(h.karmaItem()->label()->text(), "11k");
    EXPECT_EQ(h.monsterHPItem()->label()->text(), "2.50M");
}

TEST_F(ResourcesHeaderTest, EachPotionUpdateDrivesItsOwnCountdown) {
    startGame();
    struct Case {
        void (GameData::*setEndDate)(double);
        void (GameData::*setIsActive)(bool);
        std::vector<bool> shown;
    };
    // The order of these rows must match the items array below, since one index picks both the
    // running potion and the label expected to count.
    const Case cases[] = {
        {&GameData::setPotionDamageEndDate, &GameData::setPotionDamageIsActive, {true, false, false, false}},
        {&GameData::setPotionLootEndDate, &GameData::setPotionLootIsActive, {false, true, false, false}},
        {&GameData::setPotionFreezEndDate, &GameData::setPotionFreezIsActive, {false, false, true, false}},
        {&GameData::setPotionPoisonEndDate, &GameData::setPotionPoisonIsActive, {false, false, false, true}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        // All four potions are reset before one is started; otherwise the potion of the previous
        // round would still be showing.
        const Case& running = cases[i];
        GameData& d = gameData();
        for (const Case& other : cases) {
            (d.*other.setIsActive)(false);
            (d.*other.setEndDate)(0);
        }
        (d.*running.setEndDate)(wallClock.nowMs() + 61000);
        (d.*running.setIsActive)(true);
        hub().sendNotification(ApplicationFacade::UPDATE_RESOURCES_HEADER);
        EXPECT_EQ(potionsShown(), running.shown);
        const ResourcesHeader& h = header();
        const std::shared_ptr<PotionResourcesTopItem> items[] = {h.potionDamageItem(), h.potionLootItem(),
                                                                 h.potionFreezItem(), h.potionPoisonItem()};
        for (std::size_t k = 0; k < std::size(items); ++k) {
            // 61000 ms are one minute and one second. The others have end date 0, long past, and
            // read zero.
            EXPECT_EQ(items[k]->label()->text(), k == i ? "01 : 01" : "00 : 00") << k;
        }
    }
}

TEST_F(ResourcesHeaderTest, SavedPotionsCountDownWithTheTicksAndDisappearWhenTheyRunOut) {
    const double now = wallClock.nowMs();
    // Only end dates are saved, no active flags, so the first tick has to work out from the dates
    // which potions still run.
    writeSavedGame({{"potionDamageEndDate", now + 10 * MINUTE}, {"potionFreezEndDate", now + 125 * MINUTE}});
    startGame();
    // Until the first tick the flags are still off.
    EXPECT_THAT(potionsShown(), ElementsAre(false, false, false, false));

    oneTick();
    ResourcesHeader& h = header();
    EXPECT_THAT(potionsShown(), ElementsAre(true, false, true, false));
    // Exactly 10 minutes are left because the wall clock has not moved since the save. The 125
    // minutes of the other potion are not turned into hours.
    EXPECT_EQ(h.potionDamageItem()->label()->text(), "10 : 00");
    EXPECT_EQ(h.potionFreezItem()->label()->text(), "125 : 00");

    // 600000 - 1500 leaves 598500 ms, that is 9 minutes and 58.5 seconds, and the half second is
    // dropped.
    wallClock.advanceMs(1500);
    oneTick();
    EXPECT_EQ(h.potionDamageItem()->label()->text(), "09 : 58");
    EXPECT_EQ(h.potionFreezItem()->label()->text(), "124 : 58");

    // Set from the saved start and not from the current time, so the 1500 ms above do not count
    // twice. The damage potion is now 1 ms past its end, while the freeze potion has nearly 115
    // minutes left.
    wallClock.setNowMs(now + 10 * MINUTE + 1);
    oneTick();
    EXPECT_THAT(potionsShown(), ElementsAre(false, false, true, false));
    EXPECT_EQ(h.potionDamageItem()->label()->text(), "00 : 00");
}

TEST_F(ResourcesHeaderTest, LayoutOfTheItems) {
    startGame();
    ResourcesHeader& h = header();
    const double width = h.headerWidth();
    ASSERT_DOUBLE_EQ(width, 640);

    // Coins and karma share the left edge, grapes and hit points the right edge, 25 from the top.
    for (const auto& item : {h.goldItem(), h.karmaItem()}) {
        EXPECT_DOUBLE_EQ(item->x(), 0);
        EXPECT_DOUBLE_EQ(item->y(), 25);
        EXPECT_FALSE(item->reverse());
    }
    for (const auto& item : {h.grapesItem(), h.monsterHPItem()}) {
        // Reversed items are held by their right edge, which must meet the header's width whatever
        // their own width is.
        EXPECT_NEAR(item->x() + item->width(), width, 1e-9);
        EXPECT_DOUBLE_EQ(item->y(), 25);
        EXPECT_TRUE(item->reverse());
    }

    // Within an item: the plate spans the item (mirrored when reversed), the icon 5 from its end and
    // centred vertically, the amount in the plate's width less the icon's.
    for (const auto& item : {h.goldItem(), h.grapesItem()}) {
        SCOPED_TRACE(item->reverse());
        // Bounds in the item's own space give the true left edge even for a plate mirrored by a
        // negative scale, whose own position would not.
        const engine::Rectangle plate = item->background()->getBounds(item.get());
        EXPECT_NEAR(plate.x, 0, 1e-9);
        EXPECT_NEAR(plate.width, 118, 1e-9);
        EXPECT_EQ(item->background()->scaleX() < 0, item->reverse());
        const auto& icon = item->icon();
        EXPECT_NEAR(icon->y() + icon->height() / 2, plate.height / 2, 1e-9);
        // Measured from the plate's outer end: in a 118 wide plate the icon starts at 5, or when
        // reversed ends at 113.
        const double iconGap = item->reverse() ? plate.width - (icon->x() + icon->width()) : icon->x();
        EXPECT_NEAR(iconGap, 5, 1e-9);
        const auto& label = item->label();
        // The box is narrower than the plate by the icon's width alone, without the margin of 5,
        // so it reaches 5 units under the icon's inner side.
        EXPECT_NEAR(label->boxWidth(), plate.width - icon->width(), 1e-9);
        EXPECT_NEAR(label->boxHeight(), plate.height, 1e-9);
        // The amount ends at the plate's end away from the icon.
        const double farEnd = item->reverse() ? label->x() : label->x() + label->boxWidth();
        EXPECT_NEAR(farEnd, item->reverse() ? 0 : plate.width, 1e-9);
        EXPECT_TRUE(label->hasStyleName("CUSTOM_LABEL_CENTER"));
        EXPECT_NE(label->textRenderer(), nullptr);
    }

    // The countdowns: one row at the very top, 10 apart, centred on the header.
    const std::shared_ptr<PotionResourcesTopItem> row[] = {h.potionDamageItem(), h.potionLootItem(),
                                                           h.potionFreezItem(), h.potionPoisonItem()};
    for (std::size_t i = 0; i < std::size(row); ++i) {
        EXPECT_DOUBLE_EQ(row[i]->y(), 0);
        // The first countdown has no left neighbour to measure from.
        if (i > 0) {
            EXPECT_NEAR(row[i]->x() - (row[i - 1]->x() + row[i - 1]->width()), 10, 1e-9);
        }
        const auto& icon = row[i]->icon();
        const auto& plate = row[i]->background();
        EXPECT_NEAR(icon->x() + icon->width() / 2, plate->width() / 2, 1e-9);
        // The icon sits 6 below the middle of the plate, unlike in the amount items, where it is
        // centred.
        EXPECT_NEAR(icon->y() + icon->height() / 2, plate->height() / 2 + 6, 1e-9);
        EXPECT_TRUE(row[i]->label()->hasStyleName("CUSTOM_LABEL_14"));
        EXPECT_NE(row[i]->label()->textRenderer(), nullptr);
    }
    // Equal margins on the left and right mean that the row as a whole is centred.
    EXPECT_NEAR(row[0]->x(), width - (row[3]->x() + row[3]->width()), 1e-9);
}

TEST_F(ResourcesHeaderTest, TextsTakeNoTouches) {
    const double now = wallClock.nowMs();
    writeSavedGame({{"potionLootEndDate", now + 10 * MINUTE}});
    startGame();
    // The tick switches the saved loot potion on; without it that label would be hidden and the
    // hit test would prove nothing about it.
    oneTick();
    ResourcesHeader& h = header();
    // The arena is the screen that shows karma, hit points and potions together, so all three
    // labels are on display.
    h.updateHeaderForActualScreen("ScreenArena");
    for (const auto& label :
         {h.karmaItem()->label(), h.monsterHPItem()->label(), h.potionLootItem()->label()}) {
        const engine::Rectangle box = label->getBounds(nullptr);
        // Aims at the middle of the label. Something behind it may be hit, or nothing at all, but
        // not the label itself.
        const engine::DisplayObject* hit = stage().hitTest({box.x + box.width / 2, box.y + box.height / 2});
        EXPECT_NE(hit, label.get());
    }
}

} // namespace
