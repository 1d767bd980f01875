#pragma once

#include <cstdint>
#include <string_view>

namespace game {

// The five things the laboratory sells and their prices in grapes.
class LaborUtil {
public:
    // The juice bottle: five coins at once.
    static constexpr std::string_view LABOR_GRAPES_ITEM = "LABOR_GRAPES_ITEM";
    static constexpr std::string_view LABOR_RED_POTION_ITEM = "LABOR_RED_POTION_ITEM";
    static constexpr std::string_view LABOR_GREEN_POTION_ITEM = "LABOR_GREEN_POTION_ITEM";
    static constexpr std::string_view LABOR_BLUE_POTION_ITEM = "LABOR_BLUE_POTION_ITEM";
    static constexpr std::string_view LABOR_GOLD_POTION_ITEM = "LABOR_GOLD_POTION_ITEM";

    static constexpr std::int32_t COINS_PRIZE = 1;
    static constexpr std::int32_t RED_POTION_PRIZE = 2;
    static constexpr std::int32_t GOLD_POTION_PRIZE = 3;
    static constexpr std::int32_t BLUE_POTION_PRIZE = 5;
    static constexpr std::int32_t GREEN_POTION_PRIZE = 7;
};

} // namespace game
