#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A script of touches for headless runs, one per line: `FRAME PHASE X Y [ID]`, positions in window pixels,
// delivered at the start of logic frame FRAME. PHASE is began, moved, ended, tap (began and ended at once)
// or key (a key press: a tap on the stage itself that presses no button; X and Y are ignored).
// Blank lines and lines starting with # are skipped.
struct InputScriptEntry {
    enum class Kind { Began, Moved, Ended, Tap, Key };
    std::uint64_t frame = 0;
    Kind kind = Kind::Tap;
    double x = 0;
    double y = 0;
    int id = 0;
};

class InputScript {
public:
    // Parses the text; throws std::invalid_argument naming the line that is wrong.
    static InputScript parse(const std::string& text);
    // Reads and parses a file; throws std::runtime_error when it cannot be read.
    static InputScript load(const std::string& path);

    // Entries of one frame, in file order (frames need not be sorted in the file).
    std::vector<InputScriptEntry> entriesFor(std::uint64_t frame) const;
    const std::vector<InputScriptEntry>& entries() const { return entries_; }

private:
    std::vector<InputScriptEntry> entries_;
};

} // namespace engine
