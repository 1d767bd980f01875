#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The saved game as a file a player carries from one browser to another: every store's entries and score
// boards as the page keeps them, in JSON text with a format name and version:
//
//   {"format":"tumbloq-ninja-saved-game","version":1,"exported":"2027-01-04T06:28:08.123Z",
//    "stores":{"AppData":{"entries":[["gold","number","120"], ...],
//                         "scores":[["distance","140","1712345678901","3"], ...]}}}
//
// An entry is a key with the kind and text of StoreValue's stored form; a score is a board with its score,
// time (ms since the epoch) and sequence as text, the rows of a board in rank order. "exported" is for the
// player's eyes and not read.
namespace saved_game_file {

constexpr std::string_view FORMAT = "tumbloq-ninja-saved-game";
constexpr int VERSION = 1;
// A saved game is a few kB; a file far beyond that is no saved game of this game.
constexpr std::size_t MAX_BYTES = 4 * 1024 * 1024;

// What reading a file gave: the stores to put in place of the saved game, or why the file is refused.
struct Checked {
    // Why the file cannot be loaded, in words for the player ("it is not JSON", "the store "AppData" holds
    // an unreadable value under "gold""); nothing when it can.
    std::optional<std::string> refusal;
    // Every store of the file as the page writes it, checked: {"AppData":{"entries":[...],"scores":[...]}},
    // each value's text as the file has it, each score's numbers written as the saved game writes them.
    std::string stores;
};

// Reads a file the way the game reads its saved values: every entry's kind and text, every score of every
// board. A file with one record that the game could not read is refused whole, so that loading it changes
// nothing; so is a file of another format or a newer version, a key twice in a store, a store named twice.
Checked check(std::string_view text);

} // namespace saved_game_file

} // namespace engine
