#pragma once

#include "engine/platform/SharingService.h"

#include <string>

namespace engine {

class Log;
class WallClock;

// Sharing on a web page: the picture as a PNG file named after the date and time of the share
// (tumbloq-ninja-highscore-2027-01-04-06-28-08.png, the name a computer gives it), offered with the message
// to the browser's share sheet where the browser can share files (navigator.share and canShare), and
// otherwise downloaded. A share sheet that fails (anything but the player closing it) downloads the picture
// instead. The log says which, and the share returns the note the player is shown for a download (a share
// sheet shows itself). WebSharingService.js is its page half.
class WebSharingService : public SharingService {
public:
    static constexpr const char* PICTURE_PREFIX = "tumbloq-ninja-highscore-";

    WebSharingService(Log& log, const WallClock& clock);
    ~WebSharingService() override;
    WebSharingService(const WebSharingService&) = delete;
    WebSharingService& operator=(const WebSharingService&) = delete;

    bool isSupported() const override { return true; }
    void create() override {}
    std::string shareMessageWithImage(const std::string& subject, const std::string& message, bool isHtml,
                                      const Bitmap& image, int anchorX, int anchorY) override;

    // The picture's file name for a share at that time (ms since the epoch, the device's time zone).
    static std::string pictureName(double timeMs);

    // The page's answer about a share sheet, between frames: a line for the log.
    void answered(bool diagnostic, const std::string& line);

    static WebSharingService* current;

private:
    Log& log_;
    const WallClock& clock_;
};

} // namespace engine
