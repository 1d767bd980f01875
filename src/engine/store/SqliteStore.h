#pragma once

#include "engine/core/Log.h"
#include "engine/store/FolderLock.h"
#include "engine/store/KeyValueStore.h"

#include <memory>
#include <string>

namespace engine {

namespace sqlite {
class StoreWriter;
}

// Keeps each store as the SQLite database "<folder>/<name>.sqlite": one table of key, kind and value, kinds
// "number", "boolean", "text" and "record" (JSON text), a write-ahead journal and full syncs, so a flush
// that returned true survives the program's death. Saves are written on one thread of the provider's, in
// the order they were made; a save on the game's thread only hands the changes over. A store writes
// everything saved before it closes. A database that cannot be opened or read is moved aside as
// "<name>.sqlite.unreadable-<ms>" (never overwritten) and the store starts empty; a write that fails keeps
// its changes for the next one. Each failure is one diagnostic line, logged on the game's thread at the
// next save, flush or open (or when the provider goes). A game claims the folder before it opens a store, so
// that no second game writes the same saved game (FolderLock).
class SqliteStoreProvider : public StoreProvider {
public:
    // The folder is created on the first open if it does not exist.
    SqliteStoreProvider(std::string folder, Log& log);
    // Waits for every write still queued.
    ~SqliteStoreProvider() override;
    SqliteStoreProvider(const SqliteStoreProvider&) = delete;
    SqliteStoreProvider& operator=(const SqliteStoreProvider&) = delete;

    // The name is a plain file name without folders.
    std::unique_ptr<KeyValueStore> open(const std::string& name) override;

    // Takes the folder's lock for as long as the provider lives: another provider (in this process or
    // another) that claims the folder meanwhile is told it is in use. Opening a store does not claim it.
    FolderClaim claimFolder() { return lock_.take(folder_); }

    // Waits for every write, then names each store that closed with changes it could not write.
    std::vector<UnsavedChanges> unsavedAtClose() override;

    const std::string& folder() const { return folder_; }
    std::string pathOf(const std::string& name) const;

    // Waits until every save of the provider's stores handed over so far is written, and logs what the
    // writes reported.
    void waitForWrites();

private:
    std::string folder_;
    Log& log_;
    std::shared_ptr<sqlite::StoreWriter> writer_;
    FolderLock lock_; // last: held until everything else of the provider is done
};

} // namespace engine
