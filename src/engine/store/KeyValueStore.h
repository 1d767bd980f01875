#pragma once

#include "engine/store/StoreValue.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine {

// One entry of a score board: the score, when it was made (ms since the epoch) and the order in which the
// entries came (a later entry has a greater number).
struct ScoreEntry {
    std::int64_t score = 0;
    double timeMs = 0;
    std::int64_t sequence = 0;
    friend bool operator==(const ScoreEntry& a, const ScoreEntry& b) = default;
    // The board's order: the higher score first; of equal scores the earlier one, then the one that came
    // first.
    static bool ranksBefore(const ScoreEntry& a, const ScoreEntry& b);
};
// Score boards by name, each best first.
using ScoreBoards = std::map<std::string, std::vector<ScoreEntry>>;

// A named store of values under text keys, and beside them score boards that keep the best entries of a
// kind of score. Reads and writes go to memory at once, so a read always sees the newest value; `save`
// hands every change made since the last save over to permanent storage, all together or not at all,
// without waiting for it; `flush` also waits until everything saved is there.
class KeyValueStore {
public:
    explicit KeyValueStore(std::map<std::string, StoreValue> values = {}, ScoreBoards boards = {});
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;
    virtual ~KeyValueStore() = default;

    std::optional<StoreValue> get(const std::string& key) const;
    void set(const std::string& key, StoreValue value);
    void remove(const std::string& key);
    std::vector<std::string> keys() const;

    // The board's entries, best first; none for a board that has none.
    const std::vector<ScoreEntry>& scores(const std::string& board) const;
    std::vector<std::string> boardNames() const;
    // Enters a score made at that time and keeps the board's best `keep` entries; returns the new entry as
    // it was kept, or nothing when it did not make the board.
    std::optional<ScoreEntry> addScore(const std::string& board, std::int64_t score, double timeMs,
                                       std::size_t keep);
    // Replaces the board's entries with these (put in the board's order).
    void setScores(const std::string& board, std::vector<ScoreEntry> entries);

    // Hands the changes made since the last save over and returns at once. A store that writes on a thread
    // of its own writes them there, in the order of the saves; changes that cannot be written are kept and
    // written with a later save.
    void save();
    // Saves and waits until everything saved is written: true when every change is on permanent storage;
    // after a failure the changes are kept and the next save or flush tries all of them again. A store told
    // of its writes later, by a callback on the game's own thread, cannot wait for them: its flush starts
    // every write still to be made and is true only when all of them are confirmed already.
    bool flush();
    // Whether a change is not on permanent storage yet (not saved, still being written or not confirmed, or
    // kept after a failed write).
    virtual bool hasPendingChanges() const { return !pending_.empty() || !pendingBoards_.empty(); }

protected:
    // Everything the store holds now, saved or not.
    const std::map<std::string, StoreValue>& values() const { return values_; }
    // Each changed key with its new value, or nothing for a removed key.
    using Changes = std::map<std::string, std::optional<StoreValue>>;
    // Each changed board with all its entries, to be written whole.
    using BoardChanges = ScoreBoards;
    const ScoreBoards& boards() const { return boards_; }
    // Nodes of changes already written, given back to be used again: a change takes its node from here, so
    // that saving the same few keys over and over allocates nothing once the game is under way.
    using SpareChanges = std::vector<Changes::node_type>;
    SpareChanges& spareChanges() { return spare_; }
    // Takes the changes of one save, to be written to permanent storage in one step that happens whole or
    // not at all. A plain KeyValueStore lives in memory only and lets them go.
    virtual void handOver(Changes changes, BoardChanges boards);
    // Called by flush after its save: writes whatever is still to be written, also what failed before, and
    // waits until it is where the store can wait; returns whether every change is on permanent storage. A
    // plain KeyValueStore has nothing to write.
    virtual bool finishWriting() { return true; }

private:
    // Records the key's change since the last save, in a spare node where there is one.
    void putChange(const std::string& key, std::optional<StoreValue> change);

    std::map<std::string, StoreValue> values_;
    Changes pending_;
    SpareChanges spare_;
    ScoreBoards boards_;
    std::set<std::string> pendingBoards_;
};

// What a store could not write before it closed: the changes of that many values and score boards, lost with
// the program.
struct UnsavedChanges {
    std::string where; // the store's place on permanent storage (a file's path)
    std::size_t values = 0;
    std::size_t boards = 0;
    std::string why; // what the last try to write them answered
};

// Opens the stores of the saved game by name.
class StoreProvider {
public:
    virtual ~StoreProvider() = default;
    // The store of that name with what it held at the last save; empty when it does not exist yet. The game
    // reads it at once, so a platform whose storage answers later has read it before the game opens it.
    virtual std::unique_ptr<KeyValueStore> open(const std::string& name) = 0;
    // Called once the game has let its stores go (at the end of a run): every store that closed with changes
    // it could not write, after a last try. None where everything saved is on permanent storage.
    virtual std::vector<UnsavedChanges> unsavedAtClose() { return {}; }
};

} // namespace engine
