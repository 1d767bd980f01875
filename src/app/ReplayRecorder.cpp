#include "app/ReplayRecorder.h"

#include <charconv>

namespace app {

namespace {

// The shortest text that reads back as the same number.
std::string exact(double value) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

} // namespace

ReplayRecorder::~ReplayRecorder() {
    if (file_ != nullptr) {
        std::fclose(file_);
    }
}

bool ReplayRecorder::open(const std::string& path, std::uint64_t seed, int width, int height,
                          const std::string& version) {
    file_ = std::fopen(path.c_str(), "w");
    if (file_ == nullptr) {
        return false;
    }
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    line("# tumbloq-ninja replay");
    line("# version " + version);
    line("# seed " + std::to_string(seed));
    line("# size " + size);
    line("# play it again: tumbloq-ninja --headless --input " + path + " --seed " + std::to_string(seed) +
         " --size " + size);
    return true;
}

void ReplayRecorder::touch(std::uint64_t frame, engine::TouchPhase phase, double x, double y, int id) {
    const char* name = phase == engine::TouchPhase::Began   ? "began"
                       : phase == engine::TouchPhase::Moved ? "moved"
                                                            : "ended";
    line(std::to_string(frame) + " " + name + " " + exact(x) + " " + exact(y) + " " + std::to_string(id));
}

void ReplayRecorder::key(std::uint64_t frame, const char* name) {
    line(std::to_string(frame) + " key " + name);
}

void ReplayRecorder::wheel(std::uint64_t frame, int notches) {
    line(std::to_string(frame) + " wheel " + std::to_string(notches));
}

void ReplayRecorder::pause(std::uint64_t frame, double seconds) {
    line(std::to_string(frame) + " pause " + exact(seconds));
}

void ReplayRecorder::line(const std::string& text) {
    if (file_ == nullptr) {
        return;
    }
    std::fputs(text.c_str(), file_);
    std::fputc('\n', file_);
    std::fflush(file_);
}

} // namespace app
