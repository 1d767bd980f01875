#pragma once

#include "engine/platform/SharingService.h"

#include <string>

namespace engine {

class Log;
class WallClock;

// Sharing on a computer: the message goes to the clipboard and the picture into a new PNG file in the
// pictures folder, named after the date and time of the share (never over an earlier one); the log names
// the file and the share returns the note the player is shown. Without a window (headless runs) the message
// is kept here instead of on the clipboard.
class DesktopSharingService : public SharingService {
public:
    static constexpr const char* PICTURE_PREFIX = "tumbloq-ninja-highscore-";

    DesktopSharingService(std::string picturesFolder, Log& log, const WallClock& clock, bool useClipboard);

    bool isSupported() const override { return true; }
    void create() override {}
    std::string shareMessageWithImage(const std::string& subject, const std::string& message, bool isHtml,
                                      const Bitmap& image, int anchorX, int anchorY) override;

    const std::string& picturesFolder() const { return picturesFolder_; }
    // The file the last share wrote, or tried to write; empty before the first.
    const std::string& lastPicturePath() const { return lastPicturePath_; }
    // The last message shared without the clipboard, its subject first.
    const std::string& keptMessage() const { return keptMessage_; }

    // A file name for a picture shared at that time (ms since the epoch, the device's time zone), with "-2",
    // "-3" and so on before ".png" when the folder holds one of that name already.
    static std::string unusedPictureName(const std::string& folder, double timeMs);

private:
    std::string picturesFolder_;
    Log& log_;
    const WallClock& clock_;
    bool useClipboard_;
    std::string lastPicturePath_;
    std::string keptMessage_;
};

} // namespace engine
