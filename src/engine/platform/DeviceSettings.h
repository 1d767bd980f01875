#pragma once

namespace engine {

// The player's own settings that the device keeps for the next start, apart from the saved game: on a
// computer in the settings file beside the window's size and place. Today that is the sound switch.
class DeviceSettings {
public:
    virtual ~DeviceSettings() = default;
    // Called at start-up: whether the player had switched the sound off when last playing.
    virtual bool soundMuted() const = 0;
    // Called when the player switches the sound off or on; kept for the next start.
    virtual void setSoundMuted(bool muted) = 0;
};

// Settings for tests: kept in memory; every change the game reports is counted.
class RecordingDeviceSettings : public DeviceSettings {
public:
    bool soundMuted() const override { return muted; }
    void setSoundMuted(bool value) override {
        muted = value;
        ++changes;
    }
    bool muted = false;
    int changes = 0;
};

} // namespace engine
