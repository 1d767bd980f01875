#pragma once

#include <string>

namespace engine {
class WallClock;
}

namespace game {

// The remaining time of a potion as the header shows it.
class TimeUtil {
public:
    // Minutes and seconds left until endDate (ms since the epoch), read on clock now, as "09 : 59";
    // minutes past 99 in full ("125 : 00"). An end date that has passed, or NaN, gives "00 : 00".
    static std::string getFormatedTimeLeft(double endDate, const engine::WallClock& clock);
};

} // namespace game
