#pragma once

#include "engine/core/Log.h"
#include "engine/platform/KeyValueStore.h"

#include <memory>
#include <string>

namespace engine {

// Keeps each store as the SQLite database "<folder>/<name>.sqlite": one table of key, kind and value, kinds
// "number", "boolean", "text" and "record" (JSON text), a write-ahead journal and full syncs, so a flush
// that returned true survives the program's death. A database that cannot be opened or read is moved aside
// as "<name>.sqlite.unreadable-<ms>" (never overwritten) and the store starts empty; a flush that fails keeps
// its changes for the next one. Each failure is one diagnostic line.
class SqliteStoreProvider : public StoreProvider {
public:
    // The folder is created on the first open if it does not exist.
    SqliteStoreProvider(std::string folder, Log& log);

    // The name is a plain file name without folders.
    std::unique_ptr<KeyValueStore> open(const std::string& name) override;

    const std::string& folder() const { return folder_; }
    std::string pathOf(const std::string& name) const;

private:
    std::string folder_;
    Log& log_;
};

} // namespace engine
