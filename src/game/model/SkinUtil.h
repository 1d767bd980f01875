#pragma once

#include "engine/core/RandomSource.h"
#include "game/model/SkinData.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The catalogue of the seven hero skins: builds their records and answers ownership questions against the
// player's owned-skin list, where only the ids count and repeats do not matter.
class SkinUtil {
public:
    static constexpr std::string_view HERO_ID_START_HERO = "HERO_ID_START_HERO";
    static constexpr std::string_view HERO_ID_BLUE_HERO = "HERO_ID_BLUE_HERO";
    static constexpr std::string_view HERO_ID_SKULL = "HERO_ID_SKULL";
    static constexpr std::string_view HERO_ID_CUPIDO = "HERO_ID_CUPIDO";
    static constexpr std::string_view HERO_ID_IMP = "HERO_ID_IMP";
    static constexpr std::string_view HERO_ID_UFO = "HERO_ID_UFO";
    static constexpr std::string_view HERO_ID_WITCH = "HERO_ID_WITCH";

    // The order of every list the catalogue builds.
    static constexpr std::array<std::string_view, 7> CATALOGUE_ORDER = {
        HERO_ID_START_HERO, HERO_ID_BLUE_HERO, HERO_ID_IMP,  HERO_ID_CUPIDO,
        HERO_ID_SKULL,      HERO_ID_UFO,       HERO_ID_WITCH};

    // A new record of that skin with isOwn and isToExpensive false; nothing for a text that is no skin id.
    static std::optional<SkinData> getSkinData(std::string_view heroId);

    // All seven skins in catalogue order, each marked owned or not and, when not owned, whether it costs
    // more than the grapes the player has.
    static std::vector<SkinData> getSkinDataListCollection(std::int32_t grapesAmount,
                                                           const std::vector<SkinData>& ownSkinList);

    // A skin the player does not own, picked at random in catalogue order; the worn skin's id when the
    // player owns all seven.
    static std::optional<std::string> getNotOwnedSkinId(const std::optional<std::string>& actualSkinId,
                                                        const std::vector<SkinData>& ownSkinList,
                                                        engine::RandomSource& random);

    static bool isOwned(std::string_view heroId, const std::vector<SkinData>& ownSkinList);
};

} // namespace game
