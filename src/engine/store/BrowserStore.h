#pragma once

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// The browser's durable storage as the stores of a page use it. The page's JavaScript does the real work
// (store/web/PageStorage.js: IndexedDB); the tests put a storage of their own behind it. Every call comes on
// the page's one thread, and no call blocks.
class BrowserStorage {
public:
    virtual ~BrowserStorage() = default;

    // What the page read of the saved game before the game started, as JSON text: the database's name, and
    // either every store's entries and scores or why nothing could be read:
    //   {"database":"TumbloqNinja","stores":{"AppData":{"entries":[["gold","number","120"], ...],
    //                                                   "scores":[["distance","140","1712345678901","3"],
    //                                                   ...]}}}
    //   {"database":"TumbloqNinja","refused":"UnknownError: ..."}
    // Each entry is a key with the kind and text of StoreValue's stored form; each score a board with its
    // score, time (ms since the epoch) and sequence, all as text so that none loses a digit.
    virtual std::string snapshot() = 0;

    // Starts writing one store's changes as one transaction, whole or not at all. Its result comes later,
    // never from within this call: BrowserStoreProvider::writeConfirmed or writeFailed with its number.
    // The text is JSON with the store's name, the entries to put and to remove, and the boards to write
    // whole (each replacing everything the board held):
    //   {"store":"AppData","put":[["gold","number","120"]],"remove":["old"],
    //    "boards":[["distance",[["140","1712345678901","3"]]]]}
    virtual void startWrite(std::uint64_t number, const std::string& transaction) = 0;

    // Shows the player a note on the page about the saved game, in place of the one before; an empty text
    // takes the note away.
    virtual void showNote(std::string_view text) = 0;
};

// The stores of the saved game kept in the browser's storage. Each store holds the values the page read
// before the game started; a save starts one write at once, or, while a write of that store is still under
// way, waits and goes with the store's next write, which starts when that one's result comes (writes of the
// same store never overtake each other that way, and a game saving every coin does not pile them up). A
// write counts only when the storage confirms it: flush starts every write still to be made and is true only
// when none is left unconfirmed. A write that fails keeps its changes, unless a later write carries the same
// keys, and they go with the next save or flush; the first failure and the first write after it that leaves
// nothing kept are each one diagnostic line and a note on the page. Storage that could not be read at all
// is one diagnostic line and a note, and the game goes on with stores that live in memory only.
//
// Log lines: "store writing NAME N [boards [...]] [removed [...]] values {...}" when write N starts (the
// boards it writes whole and the keys it removes, when it has any, then the values it puts as JSON by key,
// always last), and "store written NAME N" when the storage confirmed it.
class BrowserStoreProvider : public StoreProvider {
public:
    // Reads the storage's snapshot. The log outlives the provider; a store that outlives the provider still
    // starts its last writes when it closes, and logs nothing more.
    BrowserStoreProvider(std::shared_ptr<BrowserStorage> storage, Log& log);
    ~BrowserStoreProvider() override;
    BrowserStoreProvider(const BrowserStoreProvider&) = delete;
    BrowserStoreProvider& operator=(const BrowserStoreProvider&) = delete;

    // The store with what the page read under that name, and what stores of that name closed since then
    // saved.
    std::unique_ptr<KeyValueStore> open(const std::string& name) override;

    // The storage's answers, on the page's thread between frames. A number that no open store started
    // (its store has closed) is let go.
    void writeConfirmed(std::uint64_t number);
    void writeFailed(std::uint64_t number, std::string_view reason);
    // The page is being hidden or closed: every open store starts the writes it still has to make.
    void flushAll();

    // Whether the storage could be read at start; when not, the stores live in memory only.
    bool storageUsable() const;

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
};

} // namespace engine
