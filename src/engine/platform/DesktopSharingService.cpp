#include "engine/platform/DesktopSharingService.h"

#include "engine/core/Log.h"
#include "engine/platform/SdlDisplayHost.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

namespace engine {

DesktopSharingService::DesktopSharingService(std::string saveFolder, Log& log, bool useClipboard)
    : saveFolder_(std::move(saveFolder)), log_(log), useClipboard_(useClipboard) {}

std::string DesktopSharingService::picturePath() const {
    return (std::filesystem::path(saveFolder_) / PICTURE_FILE_NAME).string();
}

void DesktopSharingService::shareMessageWithImage(const std::string& subject, const std::string& message,
                                                  bool /*isHtml*/, const Bitmap& image, int /*anchorX*/,
                                                  int /*anchorY*/) {
    const std::string text = subject + "\n" + message;
    if (useClipboard_) {
        if (SDL_SetClipboardText(text.c_str()) == 0) {
            log_.record("share: the message is on the clipboard");
        } else {
            log_.diagnostic(std::string("share: cannot put the message on the clipboard: ") + SDL_GetError());
        }
    } else {
        keptMessage_ = text;
        log_.record("share: message kept (" + std::to_string(message.size()) + " characters)");
    }
    if (image.width <= 0 || image.height <= 0) {
        log_.diagnostic("share: no picture to write");
        return;
    }
    const std::string path = picturePath();
    std::error_code ec;
    std::filesystem::create_directories(saveFolder_, ec);
    if (savePng(image, path)) {
        log_.record("share: picture written to " + path);
    } else {
        log_.diagnostic("share: cannot write the picture " + path + ": " + SDL_GetError());
    }
}

} // namespace engine
