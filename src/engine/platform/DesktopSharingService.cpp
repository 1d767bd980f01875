#include "engine/platform/DesktopSharingService.h"

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/platform/PngFile.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace engine {

DesktopSharingService::DesktopSharingService(std::string picturesFolder, Log& log, const WallClock& clock,
                                             bool useClipboard)
    : picturesFolder_(std::move(picturesFolder)), log_(log), clock_(clock), useClipboard_(useClipboard) {}

// The stamp counts whole seconds, so a second share within the same second gets "-2" and a third
// "-3".
std::string DesktopSharingService::unusedPictureName(const std::string& folder, double timeMs) {
    std::string stamp = "unknown-time";
    if (std::isfinite(timeMs)) {
        // Whole seconds, rounded down: 1999 ms gives 1 and -1 ms gives -1. The clamp, about 1,900
        // years either side of 1970, keeps the cast to time_t in range.
        const auto time = static_cast<std::time_t>(std::clamp(std::floor(timeMs / 1000), -6.0e10, 6.0e10));
        std::tm local{};
        char text[32];
        // If either call fails the stamp stays "unknown-time", so the picture still gets a file
        // name.
        if (localtime_r(&time, &local) != nullptr &&
            std::strftime(text, sizeof text, "%Y-%m-%d-%H-%M-%S", &local) != 0) {
            stamp = text;
        }
    }
    const std::string base = PICTURE_PREFIX + stamp;
    std::string name = base + ".png";
    std::error_code ec;
    // A look-up that fails gives false, which ends the loop with the name at hand.
    for (int n = 2; fs::exists(fs::path(folder) / name, ec); ++n) {
        name = base + "-" + std::to_string(n) + ".png";
    }
    return name;
}

std::string DesktopSharingService::shareMessageWithImage(const std::string& subject,
                                                         const std::string& message, bool /*isHtml*/,
                                                         const Bitmap& image, int /*anchorX*/,
                                                         int /*anchorY*/) {
    const std::string text = subject + "\n" + message;
    std::string textNote;
    if (useClipboard_) {
        if (SDL_SetClipboardText(text.c_str()) == 0) {
            log_.record("share: the message is on the clipboard");
            textNote = "text copied";
        } else {
            log_.diagnostic(std::string("share: cannot put the message on the clipboard: ") + SDL_GetError());
            textNote = "text not copied";
        }
    } else {
        keptMessage_ = text;
        log_.record("share: message kept (" + std::to_string(message.size()) + " characters)");
        textNote = "text kept";
    }
    if (image.width <= 0 || image.height <= 0) {
        log_.diagnostic("share: no picture to write");
        return "No picture to save \u2014 " + textNote;
    }
    std::error_code ec;
    // The error is not examined here: a folder that could not be made shows up as a failed savePng
    // below.
    fs::create_directories(picturesFolder_, ec);
    lastPicturePath_ =
        (fs::path(picturesFolder_) / unusedPictureName(picturesFolder_, clock_.nowMs())).string();
    if (!savePng(image, lastPicturePath_)) {
        log_.diagnostic("share: cannot write the picture " + lastPicturePath_ + ": " + SDL_GetError());
        return "Picture not saved to " + picturesFolder_ + " \u2014 " + textNote;
    }
    log_.record("share: picture written to " + lastPicturePath_);
    return "Picture saved to " + picturesFolder_ + " \u2014 " + textNote;
}

} // namespace engine
