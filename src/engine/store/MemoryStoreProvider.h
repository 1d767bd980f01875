#pragma once

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

#include <map>
#include <memory>
#include <string>

namespace engine {

// Keeps the saved game's stores in memory for as long as the program runs: a store opened again by its name
// comes back with what it held at its last save (its values and its score boards), and nothing outlives the
// program. For a platform whose durable storage is not there yet (a web page before it has one).
class MemoryStoreProvider : public StoreProvider {
public:
    // With a log, the first store opened says there, as a diagnostic, that nothing is kept after the program
    // ends.
    explicit MemoryStoreProvider(Log* log = nullptr);
    std::unique_ptr<KeyValueStore> open(const std::string& name) override;

    // What a store holds at its last save.
    struct Saved {
        std::map<std::string, StoreValue> values;
        ScoreBoards boards;
    };

private:
    // Shared with the stores, which may outlive the provider.
    std::shared_ptr<std::map<std::string, Saved>> saved_;
    Log* log_;
    bool told_ = false;
};

} // namespace engine
