#include "app/ReplayRecorder.h"

#include "engine/core/DoubleChars.h"
#include "engine/core/Log.h"
#include "engine/platform/InputScript.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

namespace app {

namespace {

// The shortest text that reads back as the same number.
std::string exact(double value) {
    char buffer[64];
    const auto [end, ec] = engine::doubleToChars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

// A number held within what the script's parser accepts; not a number at all is 0.
double within(double value, double low, double high) {
    return std::isnan(value) ? 0.0 : std::clamp(value, low, high);
}

std::string frameText(std::uint64_t frame) {
    return std::to_string(std::min(frame, engine::InputScript::MAX_FRAME));
}

bool isControl(unsigned char c) {
    return c < 0x20 || c == 0x7f;
}

// Text that may hold anything, on one line: control characters as \xHH, and backslashes (and `quote`, when
// it is given) after a backslash. Header values escape backslashes only; a $'...' word escapes its quote too.
std::string escaped(const std::string& text, char quote = '\\') {
    static const char HEX[] = "0123456789abcdef";
    std::string out;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '\\' || ch == quote) {
            out += '\\';
            out += ch;
        } else if (isControl(c)) {
            out += "\\x";
            out += HEX[c >> 4];
            out += HEX[c & 15];
        } else {
            out += ch;
        }
    }
    return out;
}

} // namespace

ReplayRecorder::~ReplayRecorder() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

std::string ReplayRecorder::shellWord(const std::string& text) {
    const bool plain = !text.empty() && std::all_of(text.begin(), text.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               std::strchr("_@%+=:,./-", c) != nullptr;
    });
    if (plain) {
        return text;
    }
    const bool control = std::any_of(text.begin(), text.end(),
                                     [](char ch) { return isControl(static_cast<unsigned char>(ch)); });
    if (!control) {
        std::string out = "'";
        for (const char ch : text) {
            out += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
        }
        return out + "'";
    }
    return "$'" + escaped(text, '\'') + "'";
}

std::string ReplayRecorder::headerText(const std::string& path, std::uint64_t seed, int width, int height,
                                       const std::string& version) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    return "# tumbloq-ninja replay\n"
           "# version " +
           escaped(version) +
           "\n"
           "# seed " +
           std::to_string(seed) +
           "\n"
           "# size " +
           size +
           "\n"
           "# play it again: tumbloq-ninja --headless --input " +
           shellWord(path) + " --seed " + std::to_string(seed) + " --size " + size + "\n";
}

std::string ReplayRecorder::touchLine(std::uint64_t frame, engine::TouchPhase phase, double x, double y,
                                      int id) {
    const char* name = phase == engine::TouchPhase::Began   ? "began"
                       : phase == engine::TouchPhase::Moved ? "moved"
                                                            : "ended";
    constexpr double LIMIT = engine::InputScript::MAX_COORDINATE;
    return frameText(frame) + " " + name + " " + exact(within(x, -LIMIT, LIMIT)) + " " +
           exact(within(y, -LIMIT, LIMIT)) + " " +
           std::to_string(std::clamp(id, 0, engine::InputScript::MAX_TOUCH_ID));
}

std::string ReplayRecorder::keyLine(std::uint64_t frame, const char* name) {
    return frameText(frame) + " key " + name;
}

std::string ReplayRecorder::pauseLine(std::uint64_t frame, double seconds) {
    return frameText(frame) + " pause " + exact(within(seconds, 0, engine::InputScript::MAX_PAUSE_SECONDS));
}

bool ReplayRecorder::open(const std::string& path, std::uint64_t seed, int width, int height,
                          const std::string& version, engine::Log& log) {
    path_ = path;
    log_ = &log;
    file_ = std::fopen(path.c_str(), "w");
    if (file_ == nullptr || !put(headerText(path, seed, width, height, version))) {
        const int error = errno;
        if (file_ != nullptr) {
            std::fclose(file_);
            file_ = nullptr;
        }
        failed_ = true;
        reportFailure(error);
        return false;
    }
    return true;
}

void ReplayRecorder::touch(std::uint64_t frame, engine::TouchPhase phase, double x, double y, int id) {
    line(touchLine(frame, phase, x, y, id));
}

void ReplayRecorder::key(std::uint64_t frame, const char* name) {
    line(keyLine(frame, name));
}

void ReplayRecorder::wheel(std::uint64_t frame, int notches) {
    line(std::to_string(frame) + " wheel " + std::to_string(notches));
}

void ReplayRecorder::pause(std::uint64_t frame, double seconds) {
    line(pauseLine(frame, seconds));
}

bool ReplayRecorder::put(const std::string& text) {
    errno = 0;
    const bool written = std::fputs(text.c_str(), file_) >= 0;
    return std::fflush(file_) == 0 && written;
}

void ReplayRecorder::line(const std::string& text) {
    if (file_ == nullptr || failed_) {
        return;
    }
    if (!put(text + "\n")) {
        failed_ = true;
        reportFailure(errno);
    }
}

void ReplayRecorder::reportFailure(int error) {
    log_->diagnostic("cannot write the replay " + path_ + ": " +
                     (error != 0 ? std::strerror(error) : "write error"));
}

} // namespace app
