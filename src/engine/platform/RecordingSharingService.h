#pragma once

#include "engine/platform/SharingService.h"

#include <vector>

namespace engine {

// Tests: keeps every share with a copy of its picture and shares nothing. It can play a device without
// the service.
class RecordingSharingService : public SharingService {
public:
    struct Share {
        std::string subject;
        std::string message;
        bool isHtml = false;
        Bitmap image;
        int anchorX = 0;
        int anchorY = 0;
    };

    explicit RecordingSharingService(bool supported = true) : supported_(supported) {}
    void setSupported(bool supported) { supported_ = supported; }

    bool isSupported() const override { return supported_; }
    void create() override { ++creations_; }
    std::string shareMessageWithImage(const std::string& subject, const std::string& message, bool isHtml,
                                      const Bitmap& image, int anchorX, int anchorY) override;

    int creations() const { return creations_; }
    const std::vector<Share>& shares() const { return shares_; }

private:
    bool supported_;
    int creations_ = 0;
    std::vector<Share> shares_;
};

} // namespace engine
