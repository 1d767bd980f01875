/*
 * Lays out resource amounts and potion countdowns once, then decides which of them show. Amounts
 * depend on the screen alone, by a lookup in a fixed table, while a countdown needs both an active
 * potion and a screen found in that table. The update methods store and display new values even
 * for hidden items, so a screen change only has to switch visibility. Potion state is kept for the
 * same reason and is applied again on each screen change.
 */
#include "game/view/components/header/ResourcesHeader.h"

#include "art/ArtClasses.h"
#include "game/ApplicationFacade.h"
#include "game/ControlledImage.h"
#include "game/TextureManager.h"
#include "game/model/TimeUtil.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace game {

namespace {

// The amounts each screen shows.
struct ScreenItems {
    // Views the text without owning it: table rows point at literals, and the fallback row points
    // at the caller's string for the length of one call.
    std::string_view screenId;
    bool gold;
    bool grapes;
    bool karma;
    bool monsterHP;
};

// No row shows both gold and karma, or both grapes and monster hit points, because each pair
// occupies the same place. A new row has to keep to this, or the two would overlap.
constexpr std::array<ScreenItems, 5> SCREEN_ITEMS{{
    {"ScreenMainMenue", true, true, false, false},
    {"ScreenForge", true, true, false, false},
    {"ScreenLabor", true, true, false, false},
    {"ScreenInGame", false, false, true, false},
    {"ScreenArena", false, false, true, true},
}};

} // namespace

ResourcesHeader::ResourcesHeader(double width) : headerWidth_(width) {
    // Coins and karma share the left edge, grapes and the monster's hit points the right edge.
    goldItem_ = std::make_shared<ResourcesItem>(ControlledImage::fromArt(art::GoldIcon));
    karmaItem_ = std::make_shared<ResourcesItem>(ControlledImage::fromArt(art::KarmaIcon));
    monsterHPItem_ = std::make_shared<ResourcesItem>(ControlledImage::fromArt(art::MonsterHPIcon), true);
    grapesItem_ = std::make_shared<ResourcesItem>(ControlledImage::fromArt(art::GrapesIcon), true);
    for (const auto& item : {goldItem_, karmaItem_}) {
        item->setPosition(0, ITEMS_Y);
    }
    for (const auto& item : {monsterHPItem_, grapesItem_}) {
        // The item's own width is subtracted so that its right edge meets the header's.
        item->setPosition(headerWidth_ - item->width(), ITEMS_Y);
    }

    // The four countdowns in one row at the very top, the row centred on the header.
    potionDamageItem_ =
        std::make_shared<PotionResourcesTopItem>(ControlledImage::fromArt(art::PotionDamageIcon));
    potionLootItem_ = std::make_shared<PotionResourcesTopItem>(ControlledImage::fromArt(art::PotionLootIcon));
    potionFreezItem_ =
        std::make_shared<PotionResourcesTopItem>(ControlledImage::fromArt(art::PotionFreezIcon));
    potionPoisonItem_ =
        std::make_shared<PotionResourcesTopItem>(ControlledImage::fromArt(art::PotionPoisonIcon));
    // This order is the order from left to right. The array holds shared pointers to the same
    // items as the members, so placing them here places the members.
    const std::array row{potionDamageItem_, potionLootItem_, potionFreezItem_, potionPoisonItem_};
    // Four plates have three gaps between them, hence size minus one.
    double rowWidth = POTION_GAP * static_cast<double>(row.size() - 1);
    for (const auto& item : row) {
        rowWidth += item->width();
    }
    // Half the free width goes on the left: a 300-wide row in an 800-wide header starts at 250.
    double x = (headerWidth_ - rowWidth) / 2;
    for (const auto& item : row) {
        item->setPosition(x, 0);
        x += item->width() + POTION_GAP;
    }

    for (const auto& item : {goldItem_, karmaItem_, monsterHPItem_, grapesItem_}) {
        // Everything starts hidden, and the screen and potion updates reveal what applies.
        item->setVisible(false);
        addChild(item);
    }
    for (const auto& item : row) {
        item->setVisible(false);
        addChild(item);
    }
}

ResourcesHeader::~ResourcesHeader() = default;

void ResourcesHeader::updateGoldValue(std::int32_t value) {
    gold_ = value;
    goldItem_->setValue(value);
}

void ResourcesHeader::updateGrapesValue(std::int32_t value) {
    grapes_ = value;
    grapesItem_->setValue(value);
}

void ResourcesHeader::updateKarmaValue(std::int32_t value) {
    karma_ = value;
    karmaItem_->setValue(value);
}

void ResourcesHeader::updateMonsterHPValue(std::int32_t value) {
    monsterHP_ = value;
    monsterHPItem_->setValue(value);
}

void ResourcesHeader::updatePotionDamageTime(double endDate, bool isActive) {
    updatePotion(*potionDamageItem_, potionDamage_, endDate, isActive);
}

void ResourcesHeader::updatePotionPoisonTime(double endDate, bool isActive) {
    updatePotion(*potionPoisonItem_, potionPoison_, endDate, isActive);
}

void ResourcesHeader::updatePotionFreezTime(double endDate, bool isActive) {
    updatePotion(*potionFreezItem_, potionFreez_, endDate, isActive);
}

void ResourcesHeader::updatePotionLootTime(double endDate, bool isActive) {
    updatePotion(*potionLootItem_, potionLoot_, endDate, isActive);
}

void ResourcesHeader::updatePotion(PotionResourcesTopItem& item, PotionTime& time, double endDate,
                                   bool isActive) {
    // Stored before showing, so a later screen change can decide on visibility without the caller
    // sending the potion again.
    time = {endDate, isActive};
    // The remaining time is worked out once per call from the wall clock, so the countdown
    // advances only when the update is called again.
    item.setTimeLeft(
        TimeUtil::getFormatedTimeLeft(endDate, ApplicationFacade::getInstance().services().wallClock));
    showPotion(item, time);
}

void ResourcesHeader::showPotion(PotionResourcesTopItem& item, const PotionTime& time) const {
    // An active potion stays hidden on a screen missing from the table, though its time and text
    // are still kept.
    item.setVisible(time.isActive && knownScreen_);
}

void ResourcesHeader::updateHeaderForActualScreen(const std::string& screenId) {
    actualScreen_ = screenId;
    const auto it = std::find_if(SCREEN_ITEMS.begin(), SCREEN_ITEMS.end(),
                                 [&](const ScreenItems& s) { return s.screenId == screenId; });
    knownScreen_ = it != SCREEN_ITEMS.end();
    // An unknown screen gets a row with every amount off, which lets the lines below run without a
    // special case.
    const ScreenItems shown = knownScreen_ ? *it : ScreenItems{screenId, false, false, false, false};
    goldItem_->setVisible(shown.gold);
    grapesItem_->setVisible(shown.grapes);
    karmaItem_->setVisible(shown.karma);
    monsterHPItem_->setVisible(shown.monsterHP);
    // Has to follow the change of knownScreen_, which showPotion reads; the stored flags bring
    // back running potions when a known screen returns.
    showPotion(*potionDamageItem_, potionDamage_);
    showPotion(*potionLootItem_, potionLoot_);
    showPotion(*potionFreezItem_, potionFreez_);
    showPotion(*potionPoisonItem_, potionPoison_);
}

} // namespace game
