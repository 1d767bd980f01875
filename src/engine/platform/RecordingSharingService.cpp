/*
 * Stores each share's arguments by value, so later changes to the caller's picture don't reach the
 * record.
 */
#include "engine/platform/RecordingSharingService.h"

namespace engine {

std::string RecordingSharingService::shareMessageWithImage(const std::string& subject,
                                                           const std::string& message, bool isHtml,
                                                           const Bitmap& image, int anchorX, int anchorY) {
    shares_.push_back({subject, message, isHtml, image, anchorX, anchorY});
    // Empty whatever supported_ says.
    return {};
}

} // namespace engine
