/*
 * Holds three independent counters that start at 0. The setters overwrite instead of adding, so a
 * caller counting up has to read the value, add to it and store it back.
 */
#include "game/model/StatisticData.h"

namespace game {

std::int32_t StatisticData::arenasPlayAmount() const {
    return arenasPlayAmount_;
}
void StatisticData::setArenasPlayAmount(std::int32_t value) {
    arenasPlayAmount_ = value;
}

std::int32_t StatisticData::videosStartedAmount() const {
    return videosStartedAmount_;
}
void StatisticData::setVideosStartedAmount(std::int32_t value) {
    videosStartedAmount_ = value;
}

std::int32_t StatisticData::videosStartedAmountInSession() const {
    return videosStartedAmountInSession_;
}
void StatisticData::setVideosStartedAmountInSession(std::int32_t value) {
    videosStartedAmountInSession_ = value;
}

} // namespace game
