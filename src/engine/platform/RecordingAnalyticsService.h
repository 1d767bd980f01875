#pragma once

#include "engine/platform/AnalyticsService.h"

#include <vector>

namespace engine {

// Tests: keeps every report in order and sends nothing. It can play a device without the service.
class RecordingAnalyticsService : public AnalyticsService {
public:
    struct Report {
        // Empty for a screen view.
        std::string category;
        // The screen's name for a screen view, the action for an event.
        std::string action;
        std::optional<std::string> label;
        std::optional<std::int32_t> value;
        bool operator==(const Report&) const = default;
    };

    explicit RecordingAnalyticsService(bool supported = true) : supported_(supported) {}
    void setSupported(bool supported) { supported_ = supported; }

    bool isSupported() const override { return supported_; }
    void createTracker(const std::string& propertyId) override;
    void trackScreenView(const std::string& name) override;
    void trackEvent(const std::string& category, const std::string& action,
                    const std::optional<std::string>& label, std::optional<std::int32_t> value) override;

    // The property ids of every tracker made, in order.
    const std::vector<std::string>& trackers() const { return trackers_; }
    const std::vector<Report>& reports() const { return reports_; }
    void clearReports() { reports_.clear(); }

private:
    bool supported_;
    std::vector<std::string> trackers_;
    std::vector<Report> reports_;
};

} // namespace engine
