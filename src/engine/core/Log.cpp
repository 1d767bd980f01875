#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

Log::Log(const FrameClock* frames) : frames_(frames), launch_(std::chrono::steady_clock::now()) {}

Log::~Log() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

bool Log::openFile(const std::string& path) {
    // The new file is opened before the old one is closed, so after a failed open the log, this
    // diagnostic included, goes on into the old file. Mode "w" empties a file that already exists.
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (f == nullptr) {
        diagnostic("cannot open the log file " + path);
        return false;
    }
    if (file_ != nullptr) {
        std::fclose(file_);
    }
    file_ = f;
    return true;
}

bool Log::contains(std::string_view text) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

void Log::write(std::string_view text, bool problem) {
    std::string line = "frame ";
    line.append(std::to_string(frames_ != nullptr ? frames_->frame() : 0));
    line.push_back(' ');
    // One message is one line: a line break inside it (SQLite's answers can hold some) is written as the
    // two characters \n (or \r), so every line of the log starts with its frame.
    for (const char c : text) {
        if (c == '\n') {
            line.append("\\n");
        } else if (c == '\r') {
            line.append("\\r");
        } else {
            line.push_back(c);
        }
    }
    if (file_ != nullptr) {
        std::fputs(line.c_str(), file_);
        std::fputc('\n', file_);
        std::fflush(file_);
    }
    if (console_) {
        std::FILE* console = problem ? stderr : stdout;
        std::fputs(line.c_str(), console);
        std::fputc('\n', console);
    } else if (problem) {
        std::fprintf(stderr, "tumbloq-ninja: %s\n", line.c_str());
    }
    if (keepLines_) {
        lines_.push_back(std::move(line));
    }
}

void Log::record(std::string_view text) {
    write(text, false);
}

void Log::diagnostic(std::string_view text) {
    std::string line = "diagnostic ";
    line.append(text);
    write(line, true);
}

void Log::expectedDiagnostic(std::string_view text) {
    std::string line = "diagnostic ";
    line.append(text);
    write(line, false);
}

double Log::realMsSinceLaunch() const {
    // A steady clock is not affected when the system time is changed.
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - launch_).count();
}

void Log::milestone(std::string_view name) {
    std::string line = "startup ";
    line.append(name);
    line.push_back(' ');
    line.append(std::to_string(static_cast<long long>(std::llround(realMsSinceLaunch()))));
    line.append(" ms");
    write(line, false);
}

} // namespace engine
