#pragma once

#include "engine/platform/DeviceSettings.h"

namespace engine {
class Log;
}

namespace app {

// The player's settings on a web page: the main menu's sound switch, kept in the browser's localStorage for
// this page's address ("tumbloq-ninja.sound-muted"), apart from the saved game. Read at start; written at
// every change. A browser that keeps nothing (storage switched off) gives one diagnostic, and the run goes
// on with the switch as set.
class PageSettings : public engine::DeviceSettings {
public:
    explicit PageSettings(engine::Log& log);

    bool soundMuted() const override { return muted_; }
    void setSoundMuted(bool muted) override;

private:
    engine::Log& log_;
    bool muted_ = false;
};

} // namespace app
