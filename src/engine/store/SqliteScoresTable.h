#pragma once

#include "engine/store/KeyValueStore.h"
#include "engine/store/SqliteHandles.h"

#include <optional>
#include <string>

// The score boards' table beside the saved values. The values never wait for it: a table that cannot be read
// or written, or anything else standing where it belongs, is moved aside within the saved game and a new
// table is made.
namespace engine::sqlite {

// Makes the table where there is none. Older saved games lack it and gain it when they are next set up for
// writing; older builds read only the values' table and leave this one alone.
extern const char* const CREATE_SCORES_TABLE;

// What stands where the scores table belongs, found by its name as SQLite finds names (in any case):
// "table", "view" or "index" in `type`, empty when nothing does. Nothing if that could be asked, else why
// not.
std::optional<Failure> scoresObjectType(sqlite3* db, std::string& type);

// Why the scores table cannot be used as it is, or nothing when it can (or when the database cannot tell now,
// being busy or full: the writes find out then). It cannot be used when a view or an index stands in its
// place, when triggers (never the game's own) act on it, or when a row written into it is refused or does not
// read back as written; that row is written and read within a transaction of its own that is rolled back, so
// nothing changes (it is asked outside any transaction).
std::optional<std::string> whyScoresUnusable(sqlite3* db);

// What moveScoresAside did.
struct ScoresAside {
    std::string keptAs;             // the name it is kept under
    std::optional<Failure> failure; // why it could not be moved; then nothing changed
};

// Moves what stands in the scores table's place aside and makes a new, empty table, inside the caller's
// transaction. A table is renamed scores_unreadable_N (the first N free), its rows, triggers and indexes
// going with it, or copied under that name and dropped where it cannot be renamed; a view or an index holds
// no rows of its own, so its definition (its type and SQL) is kept in a table of that name and it is dropped.
// Where nothing stands, the table is only made.
ScoresAside moveScoresAside(sqlite3* db);

// The diagnostic of a scores table moved aside, and of one that could not be.
std::string scoresMovedAsideReport(const std::string& path, const std::string& why,
                                   const std::string& keptAs);
std::string scoresNotMovedReport(const std::string& path, const std::string& why, const Failure& failure);

// Writes every entry of the boards into the (new, empty) scores table with statements of its own; nothing if
// that worked, else why not.
std::optional<Failure> insertBoards(sqlite3* db, const ScoreBoards& boards);

} // namespace engine::sqlite
