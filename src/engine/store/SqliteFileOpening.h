#pragma once

#include "engine/store/KeyValueStore.h"
#include "engine/store/SqliteHandles.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

// Opening a saved game's database file: read whole and checked, set up for writing, or moved aside.
namespace engine::sqlite {

// What opening a database found.
enum class OpenState {
    Ready,        // read, and set up for writing
    ReadOnly,     // read, but it cannot be written now (a read-only file or folder, a full disk)
    Damaged,      // what it holds is damaged; the values that could still be read are kept
    Inaccessible, // it could not be read now (permissions, a lock held by another program)
};

struct OpenResult {
    OpenState state = OpenState::Inaccessible;
    Database db; // Ready only
    std::map<std::string, StoreValue> values;
    ScoreBoards boards;
    std::vector<std::string> unreadableKeys;
    // The boards of score rows that could not be read.
    std::vector<std::string> unreadableScores;
    // Why the scores table could not be read, where it could not; the values are read all the same.
    std::optional<std::string> scoresFault;
    // What was mended on the way, one diagnostic line each: a journal that was no file moved aside, a scores
    // table that could not be used moved aside.
    std::vector<std::string> reports;
    Failure failure;
};

// Reads every row first and changes the file only once it has proved readable, so a database that turns
// out to be unreadable is moved aside exactly as it was found. A file that cannot be opened for writing is
// read through a read-only connection, and when even that cannot make its journal files (a read-only
// folder) as an unchangeable file, so its values are kept. Anything but a file at the path (a folder, a pipe
// that would hold the reading up forever) counts as damaged without being opened; in the place of a journal
// it holds no journal and is moved aside alone before the database is opened. A scores table that cannot be
// used is moved aside within the database when it is set up for writing, and the scores read go into a new
// one.
OpenResult openAndRead(const std::string& path);

// A name beside the database, "<path>.unreadable-<ms>", that no file or write-ahead journal has yet.
std::string unusedAsideName(const std::string& path);
// Moves the database and its journal files aside under one new name; returns false if the database itself
// could not be moved.
bool moveAside(const std::string& path, const std::string& aside, std::string& error);

} // namespace engine::sqlite
