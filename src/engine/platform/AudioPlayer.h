#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace engine {

// Sound output as the game uses it: short clips read whole from files, played either on any free mixing
// channel, where playbacks overlap freely and run to their end, or on the one reserved channel, where a new
// clip stops the one before.
// How a start is mixed is the player's own business: the SDL_mixer player, for one, leaves out a clip
// started again a moment after itself and varies each start's pitch and gain a little (`MixStartRule`).
class AudioPlayer {
public:
    // A loaded clip; it stays valid as long as its player.
    struct Clip {
        std::size_t index = 0;
        bool operator==(const Clip&) const = default;
    };
    // What a load gave: the clip, or why there is none.
    struct Loaded {
        std::optional<Clip> clip;
        std::string error;
    };

    virtual ~AudioPlayer() = default;

    // True when an output device is open; without one every load fails and nothing is heard.
    virtual bool hasDevice() const = 0;
    // Why there is no device; empty when there is one.
    virtual std::string deviceError() const = 0;
    // Reads and decodes the whole file; a missing or undecodable file gives no clip and the reason.
    virtual Loaded load(const std::string& path) = 0;
    // Starts the clip on a free channel, alongside whatever already plays; throws std::out_of_range for a
    // clip this player did not load.
    virtual void play(Clip clip) = 0;
    // Stops whatever plays on the reserved channel and starts the clip there; throws std::out_of_range for a
    // clip this player did not load.
    virtual void playReserved(Clip clip) = 0;
};

} // namespace engine
