#include "engine/platform/web/WebSharingService.h"

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/platform/PngFile.h"

#include <SDL.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <vector>

// WebSharingService.js: offers the PNG bytes to the share sheet (1) or downloads them (0).
extern "C" {
int tn_share_picture(const std::uint8_t* png, int size, const char* name, const char* title,
                     const char* text);
// The page's line about a share sheet's outcome, its terminating zero within the size.
void tn_share_answer_copy(char* buffer, int size);
}

namespace engine {

namespace {

// The picture encoded in the page's memory file system, read back and let go.
std::vector<std::uint8_t> pngBytes(const Bitmap& image) {
    const std::string path = "/tmp/tumbloq-ninja-share.png";
    std::vector<std::uint8_t> bytes;
    if (savePng(image, path)) {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        std::remove(path.c_str());
    }
    return bytes;
}

} // namespace

WebSharingService* WebSharingService::current = nullptr;

WebSharingService::WebSharingService(Log& log, const WallClock& clock) : log_(log), clock_(clock) {
    current = this;
}

WebSharingService::~WebSharingService() {
    if (current == this) {
        current = nullptr;
    }
}

std::string WebSharingService::pictureName(double timeMs) {
    std::string stamp = "unknown-time";
    if (std::isfinite(timeMs)) {
        const auto time = static_cast<std::time_t>(std::clamp(std::floor(timeMs / 1000), -6.0e10, 6.0e10));
        std::tm local{};
        char text[32];
        if (localtime_r(&time, &local) != nullptr &&
            std::strftime(text, sizeof text, "%Y-%m-%d-%H-%M-%S", &local) != 0) {
            stamp = text;
        }
    }
    return PICTURE_PREFIX + stamp + ".png";
}

std::string WebSharingService::shareMessageWithImage(const std::string& subject, const std::string& message,
                                                     bool /*isHtml*/, const Bitmap& image, int /*anchorX*/,
                                                     int /*anchorY*/) {
    if (image.width <= 0 || image.height <= 0) {
        log_.diagnostic("share: no picture to share");
        return "No picture to share";
    }
    const std::vector<std::uint8_t> png = pngBytes(image);
    if (png.empty()) {
        log_.diagnostic(std::string("share: cannot make the picture: ") + SDL_GetError());
        return "No picture to share";
    }
    const std::string name = pictureName(clock_.nowMs());
    const int sheet = tn_share_picture(png.data(), static_cast<int>(png.size()), name.c_str(),
                                       subject.c_str(), (subject + "\n" + message).c_str());
    if (sheet != 0) {
        log_.record("share: picture offered to the share sheet as " + name);
        return "";
    }
    log_.record("share: picture downloaded as " + name);
    return "Picture downloaded as " + name;
}

void WebSharingService::answered(bool diagnostic, const std::string& line) {
    if (diagnostic) {
        log_.diagnostic(line);
    } else {
        log_.record(line);
    }
}

} // namespace engine

extern "C" {

// A line about a share sheet's outcome (a record, or a diagnostic), this many bytes of UTF-8 from the page.
EMSCRIPTEN_KEEPALIVE void tn_share_answered(int diagnostic, int bytes) {
    std::string line(static_cast<std::size_t>(bytes), '\0');
    tn_share_answer_copy(line.data(), bytes + 1);
    if (engine::WebSharingService::current != nullptr) {
        engine::WebSharingService::current->answered(diagnostic != 0, line);
    }
}
}
