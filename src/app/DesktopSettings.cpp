#include "app/DesktopSettings.h"

#include "app/WindowSettings.h"
#include "engine/core/Log.h"

#include <string>

namespace app {

DesktopSettings::DesktopSettings(std::string path, engine::Log& log, bool muted)
    : path_(std::move(path)), log_(log), muted_(muted) {}

void DesktopSettings::setSoundMuted(bool muted) {
    muted_ = muted;
    WindowSettings settings = WindowSettings::load(path_, log_);
    if (settings.muted == muted) {
        return;
    }
    settings.muted = muted;
    if (std::string error; !settings.save(path_, error)) {
        log_.diagnostic("cannot write the window settings " + path_ + ": " + error);
    }
}

} // namespace app
