#pragma once

#include <cstdint>

namespace engine {

// Counts logic frames (1/60 s each) since the program started; frame 0 is before the first one ran.
class FrameClock {
public:
    static constexpr double FRAME_SECONDS = 1.0 / 60.0;
    static constexpr double FRAME_MS = 1000.0 / 60.0;

    std::uint64_t frame() const { return frame_; }
    // Time on the logic clock in milliseconds: frame × 1000/60.
    double elapsedMs() const { return static_cast<double>(frame_) * FRAME_MS; }
    void tick() { ++frame_; }

private:
    std::uint64_t frame_ = 0;
};

} // namespace engine
