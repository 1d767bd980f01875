#include "engine/store/MemoryStoreProvider.h"

#include <utility>

namespace engine {

namespace {

// A store whose saves go into the provider's memory.
class MemoryStore : public KeyValueStore {
public:
    MemoryStore(std::shared_ptr<std::map<std::string, MemoryStoreProvider::Saved>> saved, std::string name)
        : KeyValueStore((*saved)[name].values, (*saved)[name].boards), saved_(std::move(saved)),
          name_(std::move(name)) {}

protected:
    void handOver(Changes changes, BoardChanges boards) override {
        MemoryStoreProvider::Saved& saved = (*saved_)[name_];
        while (!changes.empty()) {
            Changes::node_type change = changes.extract(changes.begin());
            if (change.mapped()) {
                saved.values.insert_or_assign(change.key(), *change.mapped());
            } else {
                saved.values.erase(change.key());
            }
            spareChanges().push_back(std::move(change));
        }
        for (auto& [board, entries] : boards) {
            saved.boards[board] = std::move(entries);
        }
    }

private:
    std::shared_ptr<std::map<std::string, MemoryStoreProvider::Saved>> saved_;
    std::string name_;
};

} // namespace

MemoryStoreProvider::MemoryStoreProvider(Log* log)
    : saved_(std::make_shared<std::map<std::string, Saved>>()), log_(log) {}

std::unique_ptr<KeyValueStore> MemoryStoreProvider::open(const std::string& name) {
    if (log_ != nullptr && !told_) {
        log_->diagnostic("the saved game is kept in memory only: progress is lost when the program ends");
        told_ = true;
    }
    return std::make_unique<MemoryStore>(saved_, name);
}

} // namespace engine
