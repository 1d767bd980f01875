#include "app/DesktopSettings.h"

#include "app/WindowSettings.h"
#include "engine/core/Log.h"

namespace app {

DesktopSettings::DesktopSettings(std::string path, engine::Log& log)
    : path_(std::move(path)), log_(log), muted_(WindowSettings::load(path_).muted) {}

void DesktopSettings::setSoundMuted(bool muted) {
    muted_ = muted;
    WindowSettings settings = WindowSettings::load(path_);
    if (settings.muted == muted) {
        return;
    }
    settings.muted = muted;
    if (!settings.save(path_)) {
        log_.diagnostic("cannot write the window settings " + path_);
    }
}

} // namespace app
