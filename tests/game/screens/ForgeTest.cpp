#include "game/GameFixture.h"

#include "engine/platform/RecordingAudioPlayer.h"
#include "game/SoundManager.h"
#include "game/mediators/CoreGameMediator.h"
#include "game/model/ShurikenUtil.h"
#include "game/view/components/effects/MagicAppearEffectComponent.h"
#include "game/view/events/UpgradeShurikenEvent.h"
#include "game/view/screens/GameScreensConfig.h"
#include "game/view/screens/ScreenForge.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <numbers>
#include <optional>

using namespace game;
using ::testing::ElementsAre;
using Channel = engine::RecordingAudioPlayer::Channel;

namespace {

using Save = std::vector<std::pair<std::string, engine::StoreValue>>;

// For positions that come from sums of fractions, where an exact comparison could fail on
// rounding.
constexpr double EXACT = 1e-6;
// The forge picture's nominal size.
constexpr double FORGE_X = 320 - 405.0 / 2;
// 278.25, the lower edge of the picture; the title is placed up from it and the rows and the
// list's footer down from it.
constexpr double FORGE_BOTTOM = 102 + 176.25;

// The real game, entered at the forge from the main menu with a saved game prepared before the start.
class Forge : public gametest::GameFixture {
protected:
    // The recorder has to be in `services` before enter() calls start(). The reset keeps a
    // SoundManager instance left by an earlier test out of this one.
    Forge() {
        SoundManager::resetInstance();
        services.audio = &audio;
    }
    // A destructor's body runs before the members are destroyed, so the manager is reset while
    // `audio` still exists.
    ~Forge() override { SoundManager::resetInstance(); }

    // `tutorialCompleated` overrides the flag the main menu left, before the forge opens.
    void enter(const Save& save, std::optional<bool> tutorialCompleated = std::nullopt) {
        spy = spyOn({ApplicationFacade::SHOW_SCREEN, ApplicationFacade::SAVE_GOLD_VALUE,
                     ApplicationFacade::SAVE_SHURIKEN_DATA, ApplicationFacade::UPDATE_RESOURCES_HEADER,
                     ApplicationFacade::TRACK_SHURIKEN_UPGRADE_EVENT});
        spy->onNotification = [this](const engine::Notification& n) {
            posted.push_back(n.getName() == ApplicationFacade::SHOW_SCREEN
                                 ? n.getName() + " " + n.bodyAs<ScreenConfigPtr>()->screenId()
                                 : n.getName());
        };
        writeSavedGame(save);
        start();
        waitUntilIdleOn("ScreenMainMenue");
        if (tutorialCompleated) {
            gameData().setIsTutorialCompleated(*tutorialCompleated);
        }
        hub().sendNotification(ApplicationFacade::SHOW_SCREEN,
                               GameScreensConfig::getInstance().forgeScreenConfig());
        waitUntilIdleOn("ScreenForge");
        posted.clear();
        firstPlayback = audio.playbacks().size();
    }
    ScreenForge& forge() {
        auto screen = std::dynamic_pointer_cast<ScreenForge>(core()->navigator()->activeScreen());
        EXPECT_TRUE(screen);
        return *screen;
    }
    ForgeRow& row(std::size_t i) { return *forge().forgeRows()[i]; }
    void upgrade(std::size_t i) { press(*row(i).upgradeButton()); }
    // Glitter effects on the forge now.
    std::vector<const MagicAppearEffectComponent*> glitter() {
        std::vector<const MagicAppearEffectComponent*> found;
        for (const auto& child : forge().children()) {
            if (const auto* effect = dynamic_cast<const MagicAppearEffectComponent*>(child.get())) {
                found.push_back(effect);
            }
        }
        return found;
    }
    bool onScreen(const std::shared_ptr<TutorialArrow>& arrow) {
        return arrow && arrow->parent() == &forge();
    }
    std::vector<std::string> arrowsShown() {
        std::vector<std::string> shown;
        const ScreenForge& f = forge();
        for (const auto& [name, arrow] :
             {std::pair{"damage", f.tutArrowDamage()}, std::pair{"accuracy", f.tutArrowAccuracy()},
              std::pair{"laboratory", f.tutArrowGoToLab()}, std::pair{"go back", f.tutArrowGoBack()}}) {
            if (onScreen(arrow)) {
                shown.emplace_back(name);
            }
        }
        return shown;
    }
    std::vector<std::pair<std::string, Channel>> newPlaybacks() const {
        std::vector<std::pair<std::string, Channel>> found;
        for (std::size_t i = firstPlayback; i < audio.playbacks().size(); ++i) {
            const auto& p = audio.playbacks()[i];
            // The data folder's own sounds/ is the last one in the path (the checkout's folders may hold
            // another).
            const std::size_t at = p.path.rfind("/sounds/");
            found.emplace_back(at == std::string::npos ? p.path : p.path.substr(at + 1), p.channel);
        }
        return found;
    }
    std::optional<double> saved(const std::string& key) {
        const std::optional<engine::StoreValue> value = stores.open("AppData")->get(key);
        return value && value->number() ? std::optional<double>(*value->number()) : std::nullopt;
    }

    engine::RecordingAudioPlayer audio;
    std::shared_ptr<gametest::SpyMediator> spy;
    // Notifications since the forge became idle, SHOW_SCREEN with its screen id.
    std::vector<std::string> posted;
    // Index into audio.playbacks() of the first sound that belongs to the test.
    std::size_t firstPlayback = 0;
};

void expectRect(const engine::Rectangle& r, double x, double y, double w, double h,
                double tolerance = EXACT) {
    EXPECT_NEAR(r.x, x, tolerance);
    EXPECT_NEAR(r.y, y, tolerance);
    EXPECT_NEAR(r.width, w, tolerance);
    EXPECT_NEAR(r.height, h, tolerance);
}

// What a row shows of its state.
void expectUnlocked(ForgeRow& r, const std::string& title, const std::string& value, const std::string& price,
                    int markers, bool button) {
    // Being open and being affordable are separate: an open row keeps its title, value, price and
    // marker holder, even with 0 markers, while `button` says whether the coins reach the price.
    EXPECT_FALSE(r.lockedIcon()->visible());
    EXPECT_EQ(r.titleLabel()->text(), title);
    EXPECT_EQ(r.valueLabel()->text(), value);
    EXPECT_TRUE(r.valueLabel()->visible());
    EXPECT_EQ(r.priceLabel()->text(), price);
    EXPECT_EQ(r.levelMarkerCount(), markers);
    EXPECT_TRUE(r.levelMarkers()->visible());
    EXPECT_EQ(r.upgradeButton()->visible(), button);
}

// A locked row gives up its own title for "Locked", which sits at 227, 12; an open row's title
// sits at 146, 2. A row that changes state therefore needs both its text and its place set again.
void expectLocked(ForgeRow& r) {
    EXPECT_TRUE(r.lockedIcon()->visible());
    EXPECT_EQ(r.titleLabel()->text(), "Locked");
    EXPECT_DOUBLE_EQ(r.titleLabel()->x(), 137 + 90);
    EXPECT_DOUBLE_EQ(r.titleLabel()->y(), 12);
    EXPECT_FALSE(r.valueLabel()->visible());
    EXPECT_FALSE(r.goldIcon()->visible());
    EXPECT_FALSE(r.priceLabel()->visible());
    EXPECT_FALSE(r.levelMarkers()->visible());
    EXPECT_FALSE(r.upgradeButton()->visible());
}

TEST_F(Forge, NewPlayerSeesTheLayoutWithEveryRowLockedAndNoArrow) {
    // Plenty of coins but no monster killed: coins alone open no row.
    enter({{"gold", 5000}});
    ScreenForge& f = forge();
    expectRect(f.forgeImage()->getBounds(&f), FORGE_X, 102, 405, 176.25, 0.5);
    EXPECT_EQ(f.titleLabel()->text(), "BLACKSMITH");
    EXPECT_DOUBLE_EQ(f.titleLabel()->x(), FORGE_X);
    EXPECT_DOUBLE_EQ(f.titleLabel()->y(), FORGE_BOTTOM - 45);
    EXPECT_DOUBLE_EQ(f.titleLabel()->boxWidth(), 405);
    for (std::size_t i = 0; i < ScreenForge::ROW_COUNT; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(f.forgeRows()[i]);
        EXPECT_EQ(f.forgeRows()[i]->parent(), &f);
        EXPECT_DOUBLE_EQ(row(i).x(), FORGE_X);
        // Rows are 60 high with a gap of 7 before each: row 0 starts at 278.25 + 7 = 285.25, row 1
        // at 352.25, row 7 at 754.25.
        EXPECT_DOUBLE_EQ(row(i).y(), FORGE_BOTTOM + 60.0 * i + 7.0 * (i + 1));
        EXPECT_EQ(row(i).rowTitel(), ScreenForge::ROW_TITELS[i]);
        expectLocked(row(i));
    }
    EXPECT_THAT(ScreenForge::ROW_TITELS, ElementsAre("Base Damage", "Accuracy", "Critical Hit", "Poison",
                                                     "Freeze", "Crit. Damage", "Poison Dmg.", "Freeze Dmg."));
    EXPECT_DOUBLE_EQ(f.listFooter()->x(), FORGE_X);
    // Eight rows, their eight gaps and one more gap: 821.25, which is 7 below the end of the last
    // row at 814.25.
    EXPECT_DOUBLE_EQ(f.listFooter()->y(), FORGE_BOTTOM + 8 * 60 + 8 * 7 + 7);
    expectRect(f.backButton()->getBounds(&f), 320 - 204, 960 - 105, 200, 60);
    expectRect(f.laborButton()->getBounds(&f), 324, 960 - 105, 200, 60);
    EXPECT_TRUE(arrowsShown().empty());
    // Only the buttons take touches: a tap on a row's cells or on the title lands on none of the forge's
    // parts.
    for (const engine::Point p :
         {engine::Point{FORGE_X + 65, row(0).y() + 30}, engine::Point{FORGE_X + 300, row(3).y() + 30},
          engine::Point{320, FORGE_BOTTOM - 30}}) {
        // Hitting nothing passes, and so does hitting something outside the forge; only a hit on
        // one of the forge's descendants fails.
        const engine::DisplayObject* hit = stage().hitTest(p);
        EXPECT_FALSE(hit && f.isAncestorOf(hit)) << p.x << ", " << p.y;
    }
}

TEST_F(Forge, NavigationButtonsLeadToTheMenuAndTheLaboratory) {
    enter({});
    press(*forge().laborButton());
    waitUntilIdleOn("ScreenLabor");
    // The test sends this itself, and the spy records it like the others, hence the middle entry
    // in the list expected below.
    hub().sendNotification(ApplicationFacade::SHOW_SCREEN,
                           GameScreensConfig::getInstance().forgeScreenConfig());
    waitUntilIdleOn("ScreenForge");
    press(*forge().backButton());
    waitUntilIdleOn("ScreenMainMenue");
    // Header updates may come between the screen changes; taking them out leaves the order of the
    // screens alone to compare.
    std::erase(posted, ApplicationFacade::UPDATE_RESOURCES_HEADER);
    EXPECT_THAT(posted, ElementsAre("SHOW_SCREEN ScreenLabor", "SHOW_SCREEN ScreenForge",
                                    "SHOW_SCREEN ScreenMainMenue"));
}

// After the first kill only Base Damage opens; its button waits for its price, 2 coins.
struct FirstKillCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    int gold;
    bool button;
};

// GoogleTest finds this by argument type and prints the case's name in messages instead of its raw
// bytes.
void PrintTo(const FirstKillCase& c, std::ostream* os) {
    *os << c.name;
}

class ForgeFirstKill : public Forge, public ::testing::WithParamInterface<FirstKillCase> {};

TEST_P(ForgeFirstKill, OnlyBaseDamageIsOpenWithItsButtonFromItsPriceOn) {
    enter({{"monsterKilled", 1}, {"gold", GetParam().gold}});
    step(); // the price is placed again on the next frame
    ForgeRow& damage = row(0);
    // At level 0 the value reads "1-1"; from level 1 on, the levels checked here follow n to 3n,
    // such as "3-9" and "14-42".
    expectUnlocked(damage, "Base Damage", "1-1", "2", 0, GetParam().button);
    EXPECT_DOUBLE_EQ(damage.titleLabel()->x(), 137 + 9);
    EXPECT_DOUBLE_EQ(damage.titleLabel()->y(), 2);
    EXPECT_DOUBLE_EQ(damage.valueLabel()->x(), 0);
    EXPECT_DOUBLE_EQ(damage.valueLabel()->y(), 15);
    EXPECT_DOUBLE_EQ(damage.valueLabel()->boxWidth(), 130);
    EXPECT_DOUBLE_EQ(damage.levelMarkers()->x(), 147);
    EXPECT_DOUBLE_EQ(damage.levelMarkers()->y(), 35);
    // 372 from the row's left edge, so the price has to end at 367.
    EXPECT_DOUBLE_EQ(damage.goldIcon()->x(), 137 + 268 - 25 - 8);
    EXPECT_DOUBLE_EQ(damage.goldIcon()->y(), 5);
    // The price is measured by its font and ends 5 left of the coin.
    EXPECT_GT(damage.priceLabel()->width(), 0);
    // The price's width depends on the font, so its right edge is checked and not its x.
    EXPECT_NEAR(damage.priceLabel()->x() + damage.priceLabel()->width(), damage.goldIcon()->x() - 5, EXACT);
    EXPECT_DOUBLE_EQ(damage.priceLabel()->y(), 0);
    expectRect(damage.upgradeButton()->getBounds(&damage), 412, 0, 60, 60);
    for (std::size_t i = 1; i < ScreenForge::ROW_COUNT; ++i) {
        SCOPED_TRACE(i);
        expectLocked(row(i));
    }
}

INSTANTIATE_TEST_SUITE_P(Coins, ForgeFirstKill,
                         ::testing::Values(FirstKillCase{"ExactlyThePrice", 2, true},
                                           FirstKillCase{"OneCoinShort", 1, false}),
                         [](const ::testing::TestParamInfo<FirstKillCase>& info) { return info.param.name; });

TEST_F(Forge, ExactPricePurchaseSpendsEveryCoinSavesReportsAndRefreshesEveryRow) {
    // Base Damage costs 5 at level 2, Accuracy 4 at level 1, Critical Hit 3 at level 0: all three buttons.
    enter({{"monsterKilled", 3}, {"gold", 5}, {"damage_lvl", 2}, {"accuracy_lvl", 1}});
    // Five coins reach each price taken alone, 5, 4 and 3, though not two of them together. Buying
    // the first must therefore take away the other two buttons as well.
    ASSERT_TRUE(row(0).upgradeButton()->visible());
    ASSERT_TRUE(row(1).upgradeButton()->visible());
    ASSERT_TRUE(row(2).upgradeButton()->visible());
    // Poison stays shut because Critical Hit, the row above it, is still at level 0.
    expectLocked(row(3));

    upgrade(0);
    EXPECT_EQ(gameData().goldAmount(), 0);
    EXPECT_EQ(gameData().shurikenData().damage_lvl(), 3);
    // The order is part of the check: coins and levels are saved before the header is told to
    // update, and tracking comes last.
    EXPECT_THAT(posted, ElementsAre("SAVE_GOLD_VALUE", "SAVE_SHURIKEN_DATA", "UPDATE_RESOURCES_HEADER",
                                    "TRACK_SHURIKEN_UPGRADE_EVENT"));
    EXPECT_EQ(gameData().trackingData().shurikenUpgradeName(), "Base Damage");
    EXPECT_EQ(gameData().trackingData().shurikenUpgradeLevel(), 3);
    // The same numbers again, now from the store, so a purchase that changed only the game data
    // would fail here.
    EXPECT_EQ(saved("gold"), 0);
    EXPECT_EQ(saved("damage_lvl"), 3);
    EXPECT_THAT(newPlaybacks(),
                ElementsAre(std::pair{std::string("sounds/HammerSound.mp3"), Channel::Reserved}));

    expectUnlocked(row(0), "Base Damage", "3-9",
                   std::to_string(ShurikenUtil::getUpgradePrice("Base Damage", 3)), 3, false);
    // Accuracy and Critical Hit keep their levels and prices but lose their buttons, as 0 coins
    // are left. This shows that a purchase refills the other rows too.
    expectUnlocked(row(1), "Accuracy", "44%", "4", 1, false);
    expectUnlocked(row(2), "Critical Hit", "1%", "3", 0, false);
    // Raising an open stat further unlocks nothing new, so nothing glitters.
    EXPECT_TRUE(glitter().empty());
}

TEST_F(Forge, AnUpgradeTheCoinsDoNotCoverChangesNothingButTheHammerStillSounds) {
    enter({{"monsterKilled", 1}, {"gold", 1}});
    // No button shows for it, so the row's request is raised by hand.
    row(0).dispatchEventWith(ForgeRow::UPGRADE_ITEM);
    // A title that names no row, sent straight to the forge: it must find no stat to raise and no
    // price to charge.
    UpgradeShurikenEvent unknown("Shiny Edge");
    forge().dispatchEvent(unknown);
    EXPECT_EQ(gameData().goldAmount(), 1);
    EXPECT_EQ(gameData().shurikenData().damage_lvl(), 0);
    // No save, no header update and no tracking, since one coin does not reach the price of 2.
    EXPECT_TRUE(posted.empty());
    EXPECT_FALSE(gameData().trackingData().shurikenUpgradeName().has_value());
    // Two requests went in, yet exactly one hammer sound is expected.
    EXPECT_THAT(newPlaybacks(),
                ElementsAre(std::pair{std::string("sounds/HammerSound.mp3"), Channel::Reserved}));
}

TEST_F(Forge, EachFirstLevelUnlocksTheNextRowDownTheListWithAGlitterOverIt) {
    enter({{"monsterKilled", 1}, {"gold", 100000}});
    struct Link {
        // Getter for the stat that the row at the same index raises, which keeps the loop below
        // free of a case for each row.
        int (ShurikenData::*raised)() const;
        int (ShurikenData::*stillZero)() const; // the stat of the row below, not yet bought
    };
    // Must follow the order of ROW_TITELS, as both are read with the same index. The last entry's
    // nullptr is never called, because the loop breaks before it.
    const Link chain[] = {
        {&ShurikenData::damage_lvl, &ShurikenData::accuracy_lvl},
        {&ShurikenData::accuracy_lvl, &ShurikenData::critical_chance_lvl},
        {&ShurikenData::critical_chance_lvl, &ShurikenData::poison_chance_lvl},
        {&ShurikenData::poison_chance_lvl, &ShurikenData::freez_lvl},
        {&ShurikenData::freez_lvl, &ShurikenData::critical_damage_bonus_lvl},
        {&ShurikenData::critical_damage_bonus_lvl, &ShurikenData::poison_damage_multiplikator_lvl},
        {&ShurikenData::poison_damage_multiplikator_lvl, &ShurikenData::freez_damage_multiplikator_lvl},
        {&ShurikenData::freez_damage_multiplikator_lvl, nullptr},
    };
    // Each pass builds on the one before: row i can be bought only because the previous pass
    // unlocked it, so the passes cannot be reordered.
    for (std::size_t i = 0; i < ScreenForge::ROW_COUNT; ++i) {
        SCOPED_TRACE(ScreenForge::ROW_TITELS[i]);
        ASSERT_TRUE(row(i).upgradeButton()->visible());
        if (i + 1 < ScreenForge::ROW_COUNT) {
            // Checked before the purchase, so the unlocking seen afterwards can come only from
            // this upgrade.
            expectLocked(row(i + 1));
        }
        upgrade(i);
        const ShurikenData& levels = gameData().shurikenData();
        const Link& link = chain[i];
        EXPECT_EQ((levels.*link.raised)(), 1);
        EXPECT_EQ(gameData().trackingData().shurikenUpgradeName(), ScreenForge::ROW_TITELS[i]);
        if (i + 1 == ScreenForge::ROW_COUNT) {
            EXPECT_TRUE(glitter().empty()); // the last row unlocks nothing
            break;
        }
        // The new row is open but not yet bought: unlocking must not raise its stat.
        EXPECT_EQ((levels.*link.stillZero)(), 0);
        ForgeRow& next = row(i + 1);
        EXPECT_FALSE(next.lockedIcon()->visible());
        EXPECT_EQ(next.titleLabel()->text(), ScreenForge::ROW_TITELS[i + 1]);
        EXPECT_TRUE(next.upgradeButton()->visible());
        // One glitter, over the row just unlocked, the forge's width wide, on top of everything.
        const auto effects = glitter();
        ASSERT_EQ(effects.size(), 1u);
        EXPECT_DOUBLE_EQ(effects[0]->x(), next.x());
        EXPECT_DOUBLE_EQ(effects[0]->y(), next.y());
        // Over a width of 405 and a row height of 60, 81 columns and 12 rows both come to one for
        // every 5 units.
        EXPECT_EQ(effects[0]->columns(), 81);
        EXPECT_EQ(effects[0]->rows(), 12);
        for (std::size_t k = 0; k < ScreenForge::ROW_COUNT; ++k) {
            // A higher child index is drawn later, so the glitter has to come after all eight rows
            // and not just the one it covers.
            EXPECT_GT(forge().getChildIndex(effects[0]), forge().getChildIndex(&row(k)));
        }
        // It lies over the new row's button and would otherwise catch the tap meant for it.
        EXPECT_FALSE(effects[0]->touchable());
        // Lets the effect run out, so the next pass finds exactly one glitter again. The pointers
        // in `effects` must not be used after this.
        step(MagicAppearEffectComponent::ANIMATIO_DURATION);
        EXPECT_TRUE(glitter().empty());
    }
    // A second level of an open stat plays no glitter.
    upgrade(0);
    EXPECT_EQ(gameData().shurikenData().damage_lvl(), 2);
    EXPECT_TRUE(glitter().empty());
}

TEST_F(Forge, LevelFourteenToFifteenTakesTheButtonAndShowsTheCheckMarkWithFifteenMarkers) {
    // Critical Hit comes at its last level from the save; a level beyond it still shows fifteen markers.
    enter({{"monsterKilled", 9},
           {"gold", 100000},
           {"damage_lvl", 14},
           {"accuracy_lvl", 2},
           {"critical_chance_lvl", 15},
           {"poison_chance_lvl", 40}});
    // This reference is used until the end of the test, across two purchases: rows are refilled in
    // place and not replaced.
    ForgeRow& damage = row(0);
    expectUnlocked(damage, "Base Damage", "14-42", "1226", 14, true);
    // The check mark does not exist until the row reaches level 15; before that the getter gives
    // null, not a hidden icon.
    EXPECT_FALSE(damage.upgradeCompleatedIcon());
    for (std::size_t i : {std::size_t{2}, std::size_t{3}}) {
        ASSERT_TRUE(row(i).upgradeCompleatedIcon());
        EXPECT_TRUE(row(i).upgradeCompleatedIcon()->visible());
        EXPECT_EQ(row(i).levelMarkerCount(), 15);
        EXPECT_FALSE(row(i).upgradeButton()->visible());
    }

    upgrade(0);
    EXPECT_EQ(gameData().shurikenData().damage_lvl(), 15);
    // Leaves 98774 coins, so the button goes because the last level is reached and not for want of
    // money.
    EXPECT_EQ(gameData().goldAmount(), 100000 - 1226);
    EXPECT_EQ(damage.valueLabel()->text(), "15-45");
    EXPECT_FALSE(damage.upgradeButton()->visible());
    EXPECT_FALSE(damage.goldIcon()->visible());
    EXPECT_FALSE(damage.priceLabel()->visible());
    ASSERT_TRUE(damage.upgradeCompleatedIcon());
    EXPECT_TRUE(damage.upgradeCompleatedIcon()->visible());
    // The coin is hidden now but keeps its position, and the check mark takes exactly that place.
    EXPECT_DOUBLE_EQ(damage.upgradeCompleatedIcon()->x(), damage.goldIcon()->x());
    EXPECT_DOUBLE_EQ(damage.upgradeCompleatedIcon()->y(), damage.goldIcon()->y());
    ASSERT_EQ(damage.levelMarkerCount(), 15);
    for (int k = 0; k < 15; ++k) {
        // Markers stand 17 apart from 0, so the fifteenth is at 238.
        EXPECT_DOUBLE_EQ(damage.levelMarkers()->getChildAt(k)->x(), 17.0 * k);
    }
    // A refill keeps the one check mark.
    const engine::DisplayObject* mark = damage.upgradeCompleatedIcon().get();
    // Buys in another row on purpose: that refills Base Damage too, at a level where a second
    // check mark could be added.
    upgrade(1);
    EXPECT_EQ(damage.upgradeCompleatedIcon().get(), mark);
}

// The tutorial rule on entering the forge.
struct EntryArrowCase {
    const char* name;
    int damageLvl, accuracyLvl, gold, grapes, killed;
    // nullopt keeps the flag that the game set itself; true or false replaces it before the forge
    // opens.
    std::optional<bool> tutorialCompleated;
    // In the order arrowsShown() gives: damage, accuracy, laboratory, go back.
    std::vector<std::string> expected;
};

void PrintTo(const EntryArrowCase& c, std::ostream* os) {
    *os << c.name;
}

class ForgeEntryArrows : public Forge, public ::testing::WithParamInterface<EntryArrowCase> {};

TEST_P(ForgeEntryArrows, ShowTheArrowTheStateAsksFor) {
    const EntryArrowCase& c = GetParam();
    enter({{"damage_lvl", c.damageLvl},
           {"accuracy_lvl", c.accuracyLvl},
           {"gold", c.gold},
           {"grapes", c.grapes},
           {"monsterKilled", c.killed}},
          c.tutorialCompleated);
    // Compares the whole list, so an extra arrow fails just as a missing one does.
    EXPECT_EQ(arrowsShown(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rule, ForgeEntryArrows,
    ::testing::Values(
        EntryArrowCase{"RichButNoMonsterKilled", 0, 0, 1000, 5, 0, std::nullopt, {}},
        EntryArrowCase{"FirstKillWithTheBaseDamagePrice", 0, 0, 2, 0, 1, std::nullopt, {"damage"}},
        EntryArrowCase{"FirstKillOneCoinShort", 0, 0, 1, 5, 1, std::nullopt, {}},
        // The main menu points to the forge here; the forge takes its damage arrow off again.
        EntryArrowCase{"AccuracyBoughtFirstShowsNoArrow", 0, 2, 2, 0, 3, std::nullopt, {}},
        EntryArrowCase{"BaseDamageDoneWithTheAccuracyPrice", 1, 0, 3, 0, 2, std::nullopt, {"accuracy"}},
        EntryArrowCase{"AccuracyOneCoinShortWithAGrape", 1, 0, 2, 1, 2, std::nullopt, {"laboratory"}},
        EntryArrowCase{"AccuracyOneCoinShortWithoutGrapes", 1, 0, 2, 0, 2, std::nullopt, {}},
        EntryArrowCase{"BothBoughtWhileTheTutorialIsOpen", 1, 1, 50, 3, 2, false, {"go back"}},
        EntryArrowCase{"CompletedTutorialShowsNothing", 0, 0, 2, 0, 1, true, {}}),
    [](const ::testing::TestParamInfo<EntryArrowCase>& info) { return std::string(info.param.name); });

TEST_F(Forge, ArrowsLeadThroughBothFirstUpgradesAndTheGoBackArrowStays) {
    // Enough for Base Damage (2) but then one short of Accuracy (3), with a grape for the coin juice.
    enter({{"monsterKilled", 1}, {"gold", 4}, {"grapes", 1}});
    ScreenForge& f = forge();
    EXPECT_THAT(arrowsShown(), ElementsAre("damage"));
    EXPECT_DOUBLE_EQ(f.tutArrowDamage()->x(), FORGE_X + ForgeRow::ROW_WIDTH - 20);
    EXPECT_DOUBLE_EQ(f.tutArrowDamage()->y(), row(0).y() - 5);
    // Each arrow is turned to suit its side: a quarter turn above row 0, the opposite quarter
    // below row 1, half a turn right of the laboratory button and none left of the back button.
    EXPECT_DOUBLE_EQ(f.tutArrowDamage()->rotation(), std::numbers::pi / 2);
    EXPECT_TRUE(f.tutArrowDamage()->isMoving());

    // 4 - 2 leaves 2 coins, one short of Accuracy, and the grape turns the next hint to the
    // laboratory.
    upgrade(0);
    EXPECT_THAT(arrowsShown(), ElementsAre("laboratory"));
    EXPECT_DOUBLE_EQ(f.tutArrowGoToLab()->x(), f.laborButton()->x() + 205);
    EXPECT_DOUBLE_EQ(f.tutArrowGoToLab()->y(), f.laborButton()->y() + 30);
    EXPECT_DOUBLE_EQ(f.tutArrowGoToLab()->rotation(), std::numbers::pi);

    // Coins from elsewhere, then a second Base Damage level (its button was hidden when the rows were last
    // filled, so the row's request is raised by hand): now Accuracy can be bought.
    gameData().setGoldAmount(100);
    // The request is judged by the coins in the game data, not by whether the button shows. The
    // purchase also refills the rows, which brings out the Accuracy button pressed below.
    row(0).dispatchEventWith(ForgeRow::UPGRADE_ITEM);
    EXPECT_THAT(arrowsShown(), ElementsAre("accuracy"));
    EXPECT_DOUBLE_EQ(f.tutArrowAccuracy()->x(), FORGE_X + ForgeRow::ROW_WIDTH - 20);
    // Below row 1, at 352.25 + 60 + 5 = 417.25, while the damage arrow sits above its row at
    // 280.25.
    EXPECT_DOUBLE_EQ(f.tutArrowAccuracy()->y(), row(1).y() + 60 + 5);
    EXPECT_DOUBLE_EQ(f.tutArrowAccuracy()->rotation(), -std::numbers::pi / 2);

    upgrade(1);
    EXPECT_THAT(arrowsShown(), ElementsAre("go back"));
    EXPECT_DOUBLE_EQ(f.tutArrowGoBack()->x(), f.backButton()->x() - 5);
    EXPECT_DOUBLE_EQ(f.tutArrowGoBack()->y(), f.backButton()->y() + 30);
    EXPECT_DOUBLE_EQ(f.tutArrowGoBack()->rotation(), 0);

    // The go-back arrow survives later upgrades and "remove all"; an arrow taken off never comes back.
    upgrade(1);
    // Called while the go-back arrow is the only one up, so this tests that it is left out of the
    // removal.
    f.removeAllTutorialArrows();
    f.activeDamageUpgradeTutorialArrow();
    EXPECT_THAT(arrowsShown(), ElementsAre("go back"));
    EXPECT_TRUE(f.tutArrowGoBack()->isMoving());
}

} // namespace
