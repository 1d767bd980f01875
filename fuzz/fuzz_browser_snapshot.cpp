// The saved game as a page hands it over, from any text: every store it names is opened, written whole and
// confirmed, and read again by the next page; whatever the first page could read must still be there.
#include "engine/core/Log.h"
#include "engine/store/BrowserStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using engine::StoreValue;

namespace {

// The page's database: each write's transaction applied whole when it is confirmed, as the page's
// IndexedDB keeps it (every kind and text, score, time and sequence as the text the game wrote).
class PageDatabase : public engine::BrowserStorage {
public:
    explicit PageDatabase(std::string first) : snapshotText_(std::move(first)) {}

    std::string snapshot() override {
        if (!snapshotText_.empty()) {
            return std::exchange(snapshotText_, {});
        }
        StoreValue::Record stores;
        for (const auto& [name, entries] : entries_) {
            StoreValue::Array entryRows;
            for (const auto& [key, entry] : entries) {
                entryRows.push_back(StoreValue::Array{key, entry.first, entry.second});
            }
            StoreValue::Array scoreRows;
            for (const auto& [board, rows] : scores_[name]) {
                for (const StoreValue& row : rows) {
                    StoreValue::Array fields{board};
                    for (const StoreValue& field : *row.array()) {
                        fields.push_back(field);
                    }
                    scoreRows.push_back(fields);
                }
            }
            stores.push_back({name, StoreValue::Record{{"entries", entryRows}, {"scores", scoreRows}}});
        }
        return StoreValue(StoreValue::Record{{"database", "TumbloqNinja"}, {"stores", stores}}).toJson();
    }
    void startWrite(std::uint64_t number, const std::string& transaction) override {
        started_.emplace_back(number, transaction);
        ++writes_;
    }
    void showNote(std::string_view) override {}
    std::size_t writesStarted() const { return writes_; }

    void confirmEverything(engine::BrowserStoreProvider& provider) {
        while (!started_.empty()) {
            const auto [number, text] = started_.front();
            started_.erase(started_.begin());
            apply(text);
            provider.writeConfirmed(number);
        }
    }

private:
    void apply(const std::string& text) {
        const std::optional<StoreValue> t = StoreValue::fromJson(text);
        if (!t) {
            std::abort(); // the game's own transactions always read
        }
        const std::string& store = *t->field("store")->text();
        for (const StoreValue& put : *t->field("put")->array()) {
            const StoreValue::Array& f = *put.array();
            entries_[store][*f[0].text()] = {*f[1].text(), *f[2].text()};
        }
        for (const StoreValue& key : *t->field("remove")->array()) {
            entries_[store].erase(*key.text());
        }
        for (const StoreValue& board : *t->field("boards")->array()) {
            scores_[store][*(*board.array())[0].text()] = *(*board.array())[1].array();
        }
        entries_[store]; // a store written once is there, even with nothing in it
    }

    std::string snapshotText_;
    std::size_t writes_ = 0;
    std::vector<std::pair<std::uint64_t, std::string>> started_;
    std::map<std::string, std::map<std::string, std::pair<std::string, std::string>>> entries_;
    std::map<std::string, std::map<std::string, StoreValue::Array>> scores_;
};

bool sameValue(const StoreValue& a, const StoreValue& b) {
    // NaN equals nothing, not even itself: compare the JSON texts, which spell it out.
    return a.toJson() == b.toJson() && a.kind() == b.kind();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    // The stores the text names, and one it may not.
    std::vector<std::string> names{"AppData"};
    if (const std::optional<StoreValue> snapshot = StoreValue::fromJson(text)) {
        if (const StoreValue* stores = snapshot->field("stores"); stores && stores->record()) {
            for (const StoreValue::Field& store : *stores->record()) {
                names.push_back(store.name);
            }
        }
    }
    auto page = std::make_shared<PageDatabase>(text.empty() ? std::string(" ") : text);
    engine::Log log;
    std::map<std::string, std::map<std::string, StoreValue>> read;
    std::map<std::string, engine::ScoreBoards> boards;
    {
        engine::BrowserStoreProvider provider(page, log);
        for (const std::string& name : names) {
            auto store = provider.open(name);
            for (const std::string& key : store->keys()) {
                read[name].emplace(key, *store->get(key));
                store->set(key, *store->get(key)); // written again in the stored form
            }
            for (const std::string& board : store->boardNames()) {
                boards[name].emplace(board, store->scores(board));
                store->setScores(board, store->scores(board));
            }
            store->set("fuzzProbe", 42);
            store->save();
            page->confirmEverything(provider);
            if (provider.storageUsable() && (!store->flush() || store->hasPendingChanges())) {
                std::abort(); // every write was confirmed
            }
            if (!provider.storageUsable()) {
                if (page->writesStarted() != 0) {
                    std::abort(); // nothing was read, so nothing may be written over it
                }
                return 0;
            }
        }
    }
    engine::BrowserStoreProvider next(page, log);
    for (const std::string& name : names) {
        auto store = next.open(name);
        for (const auto& [key, value] : read[name]) {
            const std::optional<StoreValue> after = store->get(key);
            if (key != "fuzzProbe" && (!after || !sameValue(*after, value))) {
                std::abort();
            }
        }
        for (const auto& [board, entries] : boards[name]) {
            if (store->scores(board) != entries) {
                std::abort();
            }
        }
        const std::optional<StoreValue> probe = store->get("fuzzProbe");
        if (!probe || !(*probe == StoreValue(42))) {
            std::abort();
        }
    }
    return 0;
}
