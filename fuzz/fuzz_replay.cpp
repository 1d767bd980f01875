// What --record writes must play back: for any path, version and numbers the recorder is handed, its header
// stays comments whose command gives back the path, and every line parses, values within range exactly.
// The input: the path's length in one byte, the path (also taken as the version), then the entries, 26 bytes
// each (kind, frame, x, y, id).
#include "app/ReplayRecorder.h"
#include "engine/platform/InputScript.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// What bash makes of one word in the three forms the recorder writes: plain, '...' and $'...'.
std::string unquoted(const std::string& word) {
    if (word.starts_with("$'")) {
        std::string out;
        for (std::size_t i = 2; i + 1 < word.size(); ++i) {
            if (word[i] != '\\') {
                out += word[i];
            } else if (word[i + 1] == 'x') {
                out += static_cast<char>(std::stoi(word.substr(i + 2, 2), nullptr, 16));
                i += 3;
            } else {
                out += word[++i];
            }
        }
        return out;
    }
    if (word.starts_with("'")) {
        std::string out;
        for (std::size_t i = 1; i + 1 < word.size(); ++i) {
            if (word.compare(i, 4, "'\\''") == 0) {
                out += '\'';
                i += 3;
            } else {
                out += word[i];
            }
        }
        return out;
    }
    return word;
}

template <typename T> T take(const std::uint8_t*& data) {
    T value;
    std::memcpy(&value, data, sizeof value);
    data += sizeof value;
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const auto* end = data + size;
    const std::size_t length = std::min<std::size_t>(data[0], size - 1);
    const std::string path(reinterpret_cast<const char*>(data + 1), length);
    const std::uint8_t* at = data + 1 + length;

    const std::string header = app::ReplayRecorder::headerText(path, 42, 640, 960, path);
    std::istringstream lines(header);
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        check(line.starts_with("# "));
        if (line.starts_with("# play it again: ")) {
            const std::string input = " --input ";
            const std::string seed = " --seed 42 --size 640x960";
            const std::size_t from = line.find(input) + input.size();
            check(line.size() >= from + seed.size() && line.ends_with(seed));
            check(unquoted(line.substr(from, line.size() - from - seed.size())) == path);
        }
    }
    check(count == 5);

    struct Written {
        engine::InputScriptEntry::Kind kind;
        std::uint64_t frame;
        double x, y;
        int id;
    };
    std::vector<Written> written;
    std::string text = header;
    static const char* const KEYS[] = {"space", "up", "enter", "escape", "left", "right", "p", "f11"};
    using Kind = engine::InputScriptEntry::Kind;
    while (end - at >= 26) {
        const std::uint8_t kind = *at++;
        const std::uint64_t frame = take<std::uint64_t>(at);
        const double x = take<double>(at);
        const double y = take<double>(at);
        const auto id = static_cast<int>(take<std::uint8_t>(at)) * ((kind & 0x80) != 0 ? 16 : -1);
        switch (kind % 5) {
        case 0:
        case 1:
        case 2: {
            const auto phase = static_cast<engine::TouchPhase>(kind % 3);
            text += app::ReplayRecorder::touchLine(frame, phase, x, y, id) + "\n";
            written.push_back({kind % 3 == 0   ? Kind::Began
                               : kind % 3 == 1 ? Kind::Moved
                                               : Kind::Ended,
                               frame, x, y, id});
            break;
        }
        case 3:
            text += app::ReplayRecorder::keyLine(frame, KEYS[kind / 5 % 8]) + "\n";
            written.push_back({Kind::Key, frame, 0, 0, 0});
            break;
        default:
            text += app::ReplayRecorder::pauseLine(frame, x) + "\n";
            written.push_back({Kind::Pause, frame, x, 0, 0});
            break;
        }
    }

    std::vector<engine::InputScriptEntry> read;
    try {
        read = engine::InputScript::parse(text, "replay").entries();
    } catch (const std::invalid_argument&) {
        std::abort(); // a replay the game cannot play
    }
    check(read.size() == written.size());
    using engine::InputScript;
    const auto frameOf = [](std::uint64_t f) { return std::min(f, InputScript::MAX_FRAME); };
    std::stable_sort(written.begin(), written.end(),
                     [&](const Written& a, const Written& b) { return frameOf(a.frame) < frameOf(b.frame); });
    const auto same = [](double recorded, double read, double limit, double low) {
        return std::isfinite(recorded) && recorded >= low && recorded <= limit ? read == recorded
                                                                               : read >= low && read <= limit;
    };
    for (std::size_t i = 0; i < read.size(); ++i) {
        const Written& w = written[i];
        const engine::InputScriptEntry& r = read[i];
        check(r.kind == w.kind && r.frame == frameOf(w.frame));
        if (w.kind == Kind::Pause) {
            check(same(w.x, r.seconds, InputScript::MAX_PAUSE_SECONDS, 0));
        } else if (w.kind != Kind::Key) {
            check(same(w.x, r.x, InputScript::MAX_COORDINATE, -InputScript::MAX_COORDINATE));
            check(same(w.y, r.y, InputScript::MAX_COORDINATE, -InputScript::MAX_COORDINATE));
            check(r.id == std::clamp(w.id, 0, InputScript::MAX_TOUCH_ID));
        }
    }
    return 0;
}
