#include "engine/platform/InputScript.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace engine {

InputScript InputScript::parse(const std::string& text) {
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
        std::istringstream fields(line);
        InputScriptEntry e;
        std::string phase;
        long long frame = -1;
        if (!(fields >> frame >> phase) || frame < 0) {
            throw std::invalid_argument("input script line " + std::to_string(number) +
                                        ": expected FRAME PHASE X Y");
        }
        e.frame = static_cast<std::uint64_t>(frame);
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
        } else {
            throw std::invalid_argument("input script line " + std::to_string(number) + ": unknown phase \"" +
                                        phase + "\" (began, moved, ended, tap or key)");
        }
        if (e.kind != InputScriptEntry::Kind::Key) {
            if (!(fields >> e.x >> e.y)) {
                throw std::invalid_argument("input script line " + std::to_string(number) + ": missing X Y");
            }
        }
        int id = 0;
        if (fields >> id) {
            e.id = id;
        }
        script.entries_.push_back(e);
    }
    std::stable_sort(script.entries_.begin(), script.entries_.end(),
                     [](const InputScriptEntry& a, const InputScriptEntry& b) { return a.frame < b.frame; });
    return script;
}

InputScript InputScript::load(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("cannot read the input script " + path);
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    return parse(buffer.str());
}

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
