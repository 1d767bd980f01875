#pragma once

#include "engine/render/Bitmap.h"

#include <string>

namespace engine {

// A way to share a message with a picture, such as the device's share sheet.
class SharingService {
public:
    virtual ~SharingService() = default;
    // Whether this device can share at all.
    virtual bool isSupported() const = 0;
    // Starts the service; called once, before any share.
    virtual void create() = 0;
    // Offers the message and the picture for sharing; the two numbers are the caller's placement hint
    // (the share sheet's anchor on a device). Returns a short note for the player saying what was done
    // where the service shows nothing of its own (a computer), else nothing; the outcome is not reported.
    virtual std::string shareMessageWithImage(const std::string& subject, const std::string& message,
                                              bool isHtml, const Bitmap& image, int anchorX, int anchorY) = 0;
};

} // namespace engine
