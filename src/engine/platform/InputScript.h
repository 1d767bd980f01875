#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// A script of input for headless runs (and what --record writes), one entry per line:
//   FRAME began|moved|ended|tap X Y [ID]   a touch, X and Y in window pixels, ID 0 to 999 (default 0)
//   FRAME key [NAME]                        a key press: space (default), up, enter, escape, left, right,
//                                           p or f11
//   FRAME pause SECONDS                     the game pauses after logic frame FRAME for SECONDS on the wall
//                                           clock, then goes on by itself
//   FRAME pointer X Y                       the mouse pointer rests at X Y (window pixels) with no button
//                                           held, as a mouse moved there (a button under it shows its
//                                           hover look); it is no touch and changes nothing in the game
//   FRAME wheel N                           the mouse wheel turned by N notches (a whole number, not 0):
//                                           positive down (or right), negative up (or left)
// Touches and keys are delivered in the input phase of logic frame FRAME. Blank lines and lines starting
// with # are skipped.
struct InputScriptEntry {
    enum class Kind { Began, Moved, Ended, Tap, Key, Pause, Pointer, Wheel };
    std::uint64_t frame = 0;
    Kind kind = Kind::Tap;
    double x = 0;
    double y = 0;
    int id = 0;
    std::string key = "space"; // Key: which key
    double seconds = 0;        // Pause: how long
    int notches = 0;           // Wheel: how far, positive down
};

class InputScript {
public:
    // The limits every number is checked against.
    static constexpr std::uint64_t MAX_FRAME = 1'000'000'000'000ULL; // about 500 years of play
    static constexpr double MAX_COORDINATE = 100000;                 // pixels, either side of the window
    static constexpr int MAX_TOUCH_ID = 999;
    static constexpr double MAX_PAUSE_SECONDS = 24 * 3600;
    static constexpr int MAX_WHEEL_NOTCHES = 100;

    // Parses the text; throws std::invalid_argument naming the source, the line and the field that is wrong.
    static InputScript parse(const std::string& text, const std::string& source = "input script");
    // Reads and parses a file; throws std::runtime_error when it cannot be read (also when it is no regular
    // file or larger than SmallFile::INPUT_SCRIPT_LIMIT), std::invalid_argument when a line is wrong.
    static InputScript load(const std::string& path);
    // The key names a script may use.
    static bool isKeyName(const std::string& name);

    // Entries of one frame, in file order (frames need not be sorted in the file).
    std::vector<InputScriptEntry> entriesFor(std::uint64_t frame) const;
    const std::vector<InputScriptEntry>& entries() const { return entries_; }

private:
    std::vector<InputScriptEntry> entries_;
};

} // namespace engine
