#pragma once

#include "engine/store/KeyValueStore.h"
#include "engine/store/SqliteHandles.h"

#include <atomic>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine::sqlite {

class Checkpointer;

// Each changed key with its new value, or nothing for a removed key (as a store hands them over).
using Changes = std::map<std::string, std::optional<StoreValue>>;
// Nodes of changes that are done with, emptied, for a store's next changes (as KeyValueStore keeps them).
using SpareChanges = std::vector<Changes::node_type>;

// The nodes kept for reuse, per store and per list: far more than one save of every value of the game
// needs. A node beyond them is let go.
constexpr std::size_t MAX_SPARE_CHANGES = 128;

// Empties the node and keeps it among the spares while they are fewer than MAX_SPARE_CHANGES.
void keepSpare(Changes::node_type node, SpareChanges& spares);
// Puts newer changes over older ones: what both change takes the newer value. The newer changes are left
// empty; the nodes they no longer need go to the spares.
void putOver(Changes& older, Changes& newer, SpareChanges& spares);
void putOver(ScoreBoards& older, ScoreBoards newer);

// Where a store's database stands when the store is made.
enum class FileStart {
    Open,    // opened and read on the game's thread, ready for writing
    Failing, // could not be opened or written; whoever made the store wrote the diagnostic
    New,     // no file yet: the writer's thread makes it before the store's first write
};

// One store's database as the writer's thread sees it: every write of the store happens here, in the order
// of its saves. Without a database (it could not be opened or written when the store was made) it keeps what
// it was given and tries to open the database again at every write; the database is used from the first
// write where it can be written. A new saved game's database is made by the first write, before anything is
// written to it. Its diagnostics are collected for the game's thread to log.
class StoreFile {
public:
    StoreFile(std::string path, FileStart start, Database db, std::map<std::string, StoreValue> values,
              ScoreBoards boards);
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;
    ~StoreFile();

    // Writes the changes of one or more saves, together with whatever earlier writes could not write, in one
    // transaction; what fails is kept for the next write. The changes are left empty, their nodes kept for
    // handBack.
    void write(Changes& changes, ScoreBoards boards);

    // On the writer's thread, under the writer's lock, after a write: its spare nodes become the store's.
    void handBack();
    // On the game's thread, under the writer's lock: the nodes handed back, for the store's next changes.
    void takeSpares(SpareChanges& spares);

    // Whether changes that could not be written wait for the next write; readable from any thread.
    bool keepsChanges() const { return keepsChanges_; }
    // What waits for the next write, and why the last write could not make it; on the game's thread once the
    // store's writes are done.
    UnsavedChanges unsaved() const;

    std::vector<std::string> takeDiagnostics() { return std::exchange(diagnostics_, {}); }

private:
    // Which parts of a write reached the database: the values, and the score boards (which never hold the
    // values back).
    struct Written {
        bool values = false;
        bool boards = false;
    };
    Written commit(const Changes& changes, const ScoreBoards& boards);

    // Takes the database into use with its statements; false (and no database) when they cannot be made. The
    // scores table's statements may fail (something else stands in its place): the first write with scores
    // moves that aside.
    bool adopt(Database db);
    bool prepareScores();

    // After each write: the pages now in the write-ahead journal.
    static int journalGrew(void* context, sqlite3* db, const char* name, int pages);

    void close();

    // Makes the database of a new saved game: the file, its journal and its tables, as opening it on the
    // game's thread would. SQLite makes each step whole or not at all, so a program killed in the middle
    // leaves no file, an empty one or one with fewer tables, and the next start opens any of them as a new
    // saved game. What cannot be made is one diagnostic, and every write tries again.
    void make();

    // Another try at a database that could not be written so far. Only one that reads whole and can be
    // written is taken; anything else is left exactly as it is.
    bool reopen();

    // The database went bad under the running game: it is moved aside as found, and everything the store
    // holds goes into a new one at once. Nothing if that worked, else why not.
    std::optional<Failure> startAfresh(const Failure& damage, bool& boardsWritten);

    bool prepare(Statement& statement, const char* sql);

    // Steps a statement once and makes it ready for the next use; the result of the step.
    int runOnce(sqlite3_stmt* statement);

    // All the changes in one transaction; a failure rolls back whatever of it was written.
    std::optional<Failure> writeAll(const Changes& changes, const ScoreBoards& boards, bool& boardsWritten);

    // Steps a statement with its bindings made; nothing if it worked, else why not.
    std::optional<Failure> stepOnce(sqlite3_stmt* statement);

    // Each changed board is written whole: its rows are cleared and its entries put back.
    std::optional<Failure> writeBoards(const ScoreBoards& boards);

    // How the score boards of a write went, inside its transaction.
    struct ScoresWritten {
        bool written = false;
        std::optional<Failure> failure;        // of the disk or the database: the whole write fails
        std::optional<std::string> tookItBack; // the table's refusal rolled the whole transaction back
        std::optional<std::string> report;     // to be reported once the transaction is committed
    };
    // Writes the boards inside a savepoint of their own. A table that refuses them (or `refusedBefore`: one
    // that refused them in an earlier round of this write) goes aside with what the savepoint wrote undone,
    // and every board the store holds goes into a new table; where even that fails, the boards wait for the
    // next write and the values go on without them.
    ScoresWritten writeScores(const ScoreBoards& boards, const std::optional<std::string>& refusedBefore);

    std::optional<Failure> writeInTransaction(const Changes& changes, const ScoreBoards& boards,
                                              bool& boardsWritten);

    std::string path_;
    Database db_;
    Statement insert_;
    Statement delete_;
    Statement insertScore_;
    Statement clearBoard_;
    Statement begin_;
    Statement commit_;
    Statement rollback_;
    Statement scoresSavepoint_;
    Statement scoresRollback_;
    Statement scoresRelease_;
    std::unique_ptr<Checkpointer> checkpointer_;
    int checkpointPages_ = 1;
    int checkpointNowPages_ = 2;
    bool failing_ = false;
    bool scoresFailing_ = false; // the boards cannot be written: said once, until they can
    std::string lastFailure_;    // why the last write (or try at the database) failed
    bool toBeMade_ = false;      // a new saved game whose database the first write makes
    // Everything the store holds as of the last write, for a new database made after damage.
    std::map<std::string, StoreValue> everything_;
    ScoreBoards everyBoard_;
    // What earlier writes could not write, for the next.
    Changes unwritten_;
    ScoreBoards unwrittenBoards_;
    // The emptied nodes of the changes written, the writer's own until handBack...
    SpareChanges sparesWritten_;
    // ...and then, under the writer's lock, waiting for the store's next save to take them.
    SpareChanges sparesReturned_;
    std::atomic<bool> keepsChanges_ = false;
    std::vector<std::string> diagnostics_;
};

} // namespace engine::sqlite
