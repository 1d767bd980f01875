#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

// A web analytics service: screen views and events, sent without waiting for an answer.
class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;
    // Whether this device can reach the service at all.
    virtual bool isSupported() const = 0;
    // Makes the tracker that reports to the given property; called once, before any report.
    virtual void createTracker(const std::string& propertyId) = 0;
    // Reports that the screen or pop-up of this name was shown.
    virtual void trackScreenView(const std::string& name) = 0;
    // Reports an event; the label and the whole-number value may be left out.
    virtual void trackEvent(const std::string& category, const std::string& action,
                            const std::optional<std::string>& label, std::optional<std::int32_t> value) = 0;
};

} // namespace engine
