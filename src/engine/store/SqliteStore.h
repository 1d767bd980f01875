#pragma once

#include "engine/core/Log.h"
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
// next save, flush or open (or when the provider goes).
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

    const std::string& folder() const { return folder_; }
    std::string pathOf(const std::string& name) const;

    // Waits until every save of the provider's stores handed over so far is written, and logs what the
    // writes reported.
    void waitForWrites();

private:
    std::string folder_;
    Log& log_;
    std::shared_ptr<sqlite::StoreWriter> writer_;
};

} // namespace engine
