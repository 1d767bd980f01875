#pragma once

#include "engine/display/Touch.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace engine {
class Log;
}

namespace app {

// Writes what the player did in the input-script form (--record FILE), so that
// `--headless --input FILE --seed N --size WxH` plays the same game to the same frames: every touch, key and
// turn of the mouse wheel with the logic frame it was delivered in, and every pause with its length. The
// seed, the window size and the program's version come first as # lines. Each line is written at once, so a
// crash keeps the replay.
//
// Every line written is one the input-script parser reads back: numbers are held within its limits (a pause
// longer than a day is written as a day), and the header's values are escaped or quoted so that no path
// breaks a line. The first write that fails is one diagnostic; the run goes on, writes nothing more to the
// replay, and ends with exit status 1 (failed()).
class ReplayRecorder {
public:
    ReplayRecorder() = default;
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // Starts the file and writes its header; returns false when it cannot be written. This and every later
    // write error is the diagnostic "cannot write the replay PATH: REASON" in `log`, once.
    bool open(const std::string& path, std::uint64_t seed, int width, int height, const std::string& version,
              engine::Log& log);
    bool isOpen() const { return file_ != nullptr; }
    // A write to the replay failed since it was opened.
    bool failed() const { return failed_; }

    // A touch at a position in window pixels of the recorded size.
    void touch(std::uint64_t frame, engine::TouchPhase phase, double x, double y, int id);
    // A key press by its script name.
    void key(std::uint64_t frame, const char* name);
    // The mouse wheel turned by whole notches, positive down.
    void wheel(std::uint64_t frame, int notches);
    // A pause after `frame` that lasted this long.
    void pause(std::uint64_t frame, double seconds);

    // The lines themselves, each without its line break.
    static std::string headerText(const std::string& path, std::uint64_t seed, int width, int height,
                                  const std::string& version); // several lines, each ending in '\n'
    static std::string touchLine(std::uint64_t frame, engine::TouchPhase phase, double x, double y, int id);
    static std::string keyLine(std::uint64_t frame, const char* name);
    static std::string pauseLine(std::uint64_t frame, double seconds);
    // The text as one word of a POSIX shell's (bash's where it holds control characters) command line:
    // as it is when it has nothing the shell would read, else in single quotes, else as $'...' with
    // escapes, so it always stays on one line.
    static std::string shellWord(const std::string& text);

private:
    void line(const std::string& text);
    // Writes and flushes; false (errno set) when that fails.
    bool put(const std::string& text);
    void reportFailure(int error);
    std::FILE* file_ = nullptr;
    std::string path_;
    engine::Log* log_ = nullptr;
    bool failed_ = false;
};

} // namespace app
