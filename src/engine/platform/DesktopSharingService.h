#pragma once

#include "engine/platform/SharingService.h"

#include <string>

namespace engine {

class Log;

// Sharing on a computer: the message goes to the clipboard and the picture into a PNG file in the save
// folder, and the log names the file. Without a window (headless runs) the message is kept here instead of
// on the clipboard.
class DesktopSharingService : public SharingService {
public:
    static constexpr const char* PICTURE_FILE_NAME = "shared-highscore.png";

    DesktopSharingService(std::string saveFolder, Log& log, bool useClipboard);

    bool isSupported() const override { return true; }
    void create() override {}
    void shareMessageWithImage(const std::string& subject, const std::string& message, bool isHtml,
                               const Bitmap& image, int anchorX, int anchorY) override;

    // The path of the shared picture.
    std::string picturePath() const;
    // The last message shared without the clipboard, its subject first.
    const std::string& keptMessage() const { return keptMessage_; }

private:
    std::string saveFolder_;
    Log& log_;
    bool useClipboard_;
    std::string keptMessage_;
};

} // namespace engine
