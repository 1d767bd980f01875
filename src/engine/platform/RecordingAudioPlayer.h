#pragma once

#include "engine/platform/AudioPlayer.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// A player for tests: it loads nothing and plays nothing, but remembers every load and every playback with
// its channel, and models the reserved channel (a new clip there cuts off the one before). No time passes
// here, so a playback on a free channel never ends. It can be built without a device, and told that a path
// fails to load.
class RecordingAudioPlayer : public AudioPlayer {
public:
    enum class Channel { Free, Reserved };
    struct Playback {
        std::string path;
        Channel channel = Channel::Free;
        bool operator==(const Playback&) const = default;
    };

    explicit RecordingAudioPlayer(bool withDevice = true) : withDevice_(withDevice) {}

    // Loading exactly this path fails with the given reason.
    void failLoading(const std::string& path, std::string error = "not a sound file") {
        failures_[path] = std::move(error);
    }

    bool hasDevice() const override { return withDevice_; }
    std::string deviceError() const override;
    Loaded load(const std::string& path) override;
    void play(Clip clip) override;
    void playReserved(Clip clip) override;

    // Every path asked for, in order, failed ones too.
    const std::vector<std::string>& loads() const { return loads_; }
    // Every playback started, in order.
    const std::vector<Playback>& playbacks() const { return playbacks_; }
    // Clips stopped in the reserved channel by a later one, in order.
    const std::vector<std::string>& cutOff() const { return cutOff_; }
    // What plays in the reserved channel now.
    std::optional<std::string> reserved() const { return reserved_; }
    // What can be heard now: every playback on a free channel, then the reserved channel's.
    std::vector<std::string> playing() const;

private:
    const std::string& pathOf(Clip clip) const;

    bool withDevice_;
    std::map<std::string, std::string> failures_;
    std::vector<std::string> clips_;
    std::vector<std::string> loads_;
    std::vector<Playback> playbacks_;
    std::vector<std::string> cutOff_;
    std::optional<std::string> reserved_;
};

} // namespace engine
