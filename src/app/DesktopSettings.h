#pragma once

#include "engine/platform/DeviceSettings.h"

#include <string>

namespace engine {
class Log;
}

namespace app {

// The player's settings on a computer: the main menu's sound switch, kept in the settings file beside the
// saved game (window.ini, with the window's size and place), never among the saved game's values. Read once
// at start; written at every change, so a run that ends however it ends keeps it.
class DesktopSettings : public engine::DeviceSettings {
public:
    // The file at `path`, whose switch the start read as `muted` (a missing or damaged file: sound on).
    DesktopSettings(std::string path, engine::Log& log, bool muted);

    bool soundMuted() const override { return muted_; }
    // Writes the switch into the file, leaving the window's entries as they are; a file that cannot be
    // written gives a diagnostic and the run goes on with the switch as set.
    void setSoundMuted(bool muted) override;

private:
    std::string path_;
    engine::Log& log_;
    bool muted_ = false;
};

} // namespace app
