#pragma once

#include "engine/display/Touch.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace app {

// Writes what the player did in the input-script form (--record FILE), so that
// `--headless --input FILE --seed N --size WxH` plays the same game to the same frames: every touch, key and
// turn of the mouse wheel with the logic frame it was delivered in, and every pause with its length. The
// seed, the window size and the program's version come first as # lines. Each line is written at once, so a
// crash keeps the replay.
class ReplayRecorder {
public:
    ReplayRecorder() = default;
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // Starts the file; returns false when it cannot be written.
    bool open(const std::string& path, std::uint64_t seed, int width, int height, const std::string& version);
    bool isOpen() const { return file_ != nullptr; }

    // A touch at a position in window pixels of the recorded size.
    void touch(std::uint64_t frame, engine::TouchPhase phase, double x, double y, int id);
    // A key press by its script name.
    void key(std::uint64_t frame, const char* name);
    // The mouse wheel turned by whole notches, positive down.
    void wheel(std::uint64_t frame, int notches);
    // A pause after `frame` that lasted this long.
    void pause(std::uint64_t frame, double seconds);

private:
    void line(const std::string& text);
    std::FILE* file_ = nullptr;
};

} // namespace app
