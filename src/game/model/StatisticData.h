#pragma once

#include <cstdint>

namespace game {

// Play counters.
class StatisticData {
public:
    // Fights finished since the first start; drives the tutorial variants of the arena.
    std::int32_t arenasPlayAmount() const;
    void setArenasPlayAmount(std::int32_t value);

    // Rewarded videos started over all runs.
    std::int32_t videosStartedAmount() const;
    void setVideosStartedAmount(std::int32_t value);

    // Rewarded videos started in this run; never saved.
    std::int32_t videosStartedAmountInSession() const;
    void setVideosStartedAmountInSession(std::int32_t value);

private:
    std::int32_t arenasPlayAmount_ = 0;
    std::int32_t videosStartedAmount_ = 0;
    std::int32_t videosStartedAmountInSession_ = 0;
};

} // namespace game
