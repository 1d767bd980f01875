/*
 * Appends tracker ids and reports to two separate lists, so a report is kept even when no tracker
 * was made.
 */
#include "engine/platform/RecordingAnalyticsService.h"

namespace engine {

void RecordingAnalyticsService::createTracker(const std::string& propertyId) {
    trackers_.push_back(propertyId);
}

void RecordingAnalyticsService::trackScreenView(const std::string& name) {
    // An event with an empty category, no label and no value would compare equal to this.
    reports_.push_back({"", name, std::nullopt, std::nullopt});
}

void RecordingAnalyticsService::trackEvent(const std::string& category, const std::string& action,
                                           const std::optional<std::string>& label,
                                           std::optional<std::int32_t> value) {
    reports_.push_back({category, action, label, value});
}

} // namespace engine
