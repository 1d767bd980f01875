#include "engine/platform/InputScript.h"
#include "engine/platform/SmallFile.h"

#include "engine/core/DoubleChars.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace engine {

namespace {

// The error text for an unknown key in parse repeats this list, so the two must change together.
const char* const KEY_NAMES[] = {"space", "up", "enter", "escape", "left", "right", "p", "f11"};

// Carries the source and line of the entry being read, so that the field readers can report a
// fault's place without knowing it themselves.
class LineError {
public:
    LineError(const std::string& source, int line)
        : prefix_(source + " line " + std::to_string(line) + ": ") {}
    [[noreturn]] void fail(const std::string& what) const { throw std::invalid_argument(prefix_ + what); }

private:
    std::string prefix_;
};

// from_chars stops at the first character that does not fit, so "12x" is caught by ptr != end;
// "-1" and numbers too large for 64 bits are caught by ec.
std::uint64_t readFrame(const std::string& text, const LineError& error) {
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value > InputScript::MAX_FRAME) {
        error.fail("FRAME must be a whole number from 0 to " + std::to_string(InputScript::MAX_FRAME) +
                   ", got \"" + text + "\"");
    }
    return value;
}

double readNumber(const std::string& text, const char* field, double low, double high,
                  const LineError& error) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = doubleFromChars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value) || value < low || value > high) {
        std::ostringstream range;
        range << field << " must be a number from " << low << " to " << high << ", got \"" << text << "\"";
        error.fail(range.str());
    }
    return value;
}

// A wheel's turn: a whole number of notches either way, never none.
int readNotches(const std::string& text, const LineError& error) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || value == 0 || value < -InputScript::MAX_WHEEL_NOTCHES ||
        value > InputScript::MAX_WHEEL_NOTCHES) {
        const std::string limit = std::to_string(InputScript::MAX_WHEEL_NOTCHES);
        error.fail("N must be a whole number from -" + limit + " to " + limit + " other than 0, got \"" +
                   text + "\"");
    }
    return value;
}

} // namespace

bool InputScript::isKeyName(const std::string& name) {
    return std::find(std::begin(KEY_NAMES), std::end(KEY_NAMES), name) != std::end(KEY_NAMES);
}

InputScript InputScript::parse(const std::string& text, const std::string& source) {
    InputScript script;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        const auto start = line.find_first_not_of(" \t\r");
        if (start == std::string::npos || line[start] == '#') {
            continue;
        }
        const LineError error(source, number);
        std::istringstream stream(line);
        std::vector<std::string> fields;
        for (std::string field; stream >> field;) {
            fields.push_back(field);
        }
        if (fields.size() < 2) {
            error.fail("expected FRAME PHASE ...");
        }
        InputScriptEntry e;
        e.frame = readFrame(fields[0], error);
        const std::string& phase = fields[1];
        std::size_t expectedMin = 4, expectedMax = 5;
        if (phase == "began") {
            e.kind = InputScriptEntry::Kind::Began;
        } else if (phase == "moved") {
            e.kind = InputScriptEntry::Kind::Moved;
        } else if (phase == "ended") {
            e.kind = InputScriptEntry::Kind::Ended;
        } else if (phase == "tap") {
            e.kind = InputScriptEntry::Kind::Tap;
        } else if (phase == "key") {
            e.kind = InputScriptEntry::Kind::Key;
            expectedMin = 2;
            expectedMax = 3;
        } else if (phase == "pause") {
            e.kind = InputScriptEntry::Kind::Pause;
            expectedMin = expectedMax = 3;
        } else if (phase == "pointer") {
            e.kind = InputScriptEntry::Kind::Pointer;
            expectedMax = 4;
        } else if (phase == "wheel") {
            e.kind = InputScriptEntry::Kind::Wheel;
            expectedMin = expectedMax = 3;
        } else {
            error.fail("unknown phase \"" + phase +
                       "\" (began, moved, ended, tap, key, pause, pointer or wheel)");
        }
        if (fields.size() < expectedMin) {
            error.fail(e.kind == InputScriptEntry::Kind::Pause   ? "missing SECONDS"
                       : e.kind == InputScriptEntry::Kind::Wheel ? "missing N"
                                                                 : "missing X Y");
        }
        if (fields.size() > expectedMax) {
            error.fail("unexpected \"" + fields[expectedMax] + "\" at the end");
        }
        switch (e.kind) {
        case InputScriptEntry::Kind::Key:
            if (fields.size() == 3) {
                e.key = fields[2];
                if (!isKeyName(e.key)) {
                    error.fail("unknown key \"" + e.key +
                               "\" (space, up, enter, escape, left, right, p or f11)");
                }
            }
            break;
        case InputScriptEntry::Kind::Pause:
            e.seconds = readNumber(fields[2], "SECONDS", 0, MAX_PAUSE_SECONDS, error);
            break;
        case InputScriptEntry::Kind::Wheel:
            e.notches = readNotches(fields[2], error);
            break;
        default:
            e.x = readNumber(fields[2], "X", -MAX_COORDINATE, MAX_COORDINATE, error);
            e.y = readNumber(fields[3], "Y", -MAX_COORDINATE, MAX_COORDINATE, error);
            if (fields.size() == 5) {
                e.id = static_cast<int>(readNumber(fields[4], "ID", 0, MAX_TOUCH_ID, error));
                if (std::to_string(e.id) != fields[4]) {
                    error.fail("ID must be a whole number from 0 to " + std::to_string(MAX_TOUCH_ID) +
                               ", got \"" + fields[4] + "\"");
                }
            }
            break;
        }
        script.entries_.push_back(e);
    }
    std::stable_sort(script.entries_.begin(), script.entries_.end(),
                     [](const InputScriptEntry& a, const InputScriptEntry& b) { return a.frame < b.frame; });
    return script;
}

InputScript InputScript::load(const std::string& path) {
    const SmallFile::Read file = SmallFile::read(path, SmallFile::INPUT_SCRIPT_LIMIT);
    if (!file.ok()) {
        throw std::runtime_error("cannot read the input script " + path + ": " + file.error);
    }
    return parse(file.bytes, "input script " + path);
}

// The binary search needs the entries sorted by frame. With frames 3, 7, 7 and 9, asking for 7
// starts at the first 7 and copies both; asking for 8 lands on 9 and gives an empty list.
std::vector<InputScriptEntry> InputScript::entriesFor(std::uint64_t frame) const {
    std::vector<InputScriptEntry> result;
    auto it = std::lower_bound(entries_.begin(), entries_.end(), frame,
                               [](const InputScriptEntry& e, std::uint64_t f) { return e.frame < f; });
    for (; it != entries_.end() && it->frame == frame; ++it) {
        result.push_back(*it);
    }
    return result;
}

} // namespace engine
