/*
 * Formats the time left until an end date, given in milliseconds on the same scale as the clock,
 * as minutes and seconds.
 */
#include "game/model/TimeUtil.h"

#include "engine/core/Saturating.h"
#include "engine/core/WallClock.h"

#include <cstdint>

namespace game {

namespace {

// Pads to at least two digits: 5 gives "05", 120 stays "120".
std::string twoDigits(std::int64_t part) {
    return (part < 10 ? "0" : "") + std::to_string(part);
}

} // namespace

std::string TimeUtil::getFormatedTimeLeft(double endDate, const engine::WallClock& clock) {
    const double now = clock.nowMs();
    std::int64_t minutes = 0;
    std::int64_t seconds = 0;
    // An end date already reached leaves both parts at 0, so the text is "00 : 00" and never
    // negative.
    if (endDate > now) {
        // Milliseconds become whole seconds: 90500 ms left gives 90, so 1 minute and 30 seconds,
        // "01 : 30". Minutes do not roll over into hours, so two hours show as "120 : 00".
        const auto secondsLeft = engine::saturatingCast<std::int64_t>(endDate / 1000 - now / 1000);
        minutes = secondsLeft / 60;
        seconds = secondsLeft - 60 * minutes;
    }
    return twoDigits(minutes) + " : " + twoDigits(seconds);
}

} // namespace game
