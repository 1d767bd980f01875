#pragma once

#include "engine/core/FrameClock.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The program's log. Every line starts with the logic frame it was written in: "frame 431 screen
// ScreenArena". Records go to the log file (if any); diagnostics also go to standard error. Tests can keep
// the lines.
class Log {
public:
    explicit Log(const FrameClock* frames = nullptr);
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    // Writes the log to a file from now on; returns false (and writes a diagnostic) if it cannot be opened.
    bool openFile(const std::string& path);
    void setFrameClock(const FrameClock* frames) { frames_ = frames; }
    // Writes every line to the console as well, as it stands in the log: records and expected diagnostics on
    // standard output, diagnostics on standard error (a web page's console.log and console.error), in place
    // of a diagnostic's "tumbloq-ninja: " copy on standard error.
    void setConsole(bool console) { console_ = console; }
    // Keeps every line in memory for `lines()`.
    void setKeepLines(bool keep) { keepLines_ = keep; }
    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view text) const;

    // A line for the record of the run: what was shown, what the autoplayer did, start-up milestones.
    void record(std::string_view text);
    // Something went wrong or is missing; the program goes on.
    void diagnostic(std::string_view text);
    // Something missing that is expected where the program runs (a phone's services on a computer): the
    // same diagnostic line in the log, but nothing on standard error, which keeps real problems only.
    void expectedDiagnostic(std::string_view text);
    // A start-up milestone with the real milliseconds since launch: "startup renderer-ready 38 ms".
    void milestone(std::string_view name);
    // Real milliseconds since the log was made (the program's launch).
    double realMsSinceLaunch() const;

private:
    void write(std::string_view text, bool problem);

    const FrameClock* frames_;
    std::FILE* file_ = nullptr;
    bool console_ = false;
    bool keepLines_ = false;
    std::vector<std::string> lines_;
    std::chrono::steady_clock::time_point launch_;
};

} // namespace engine
