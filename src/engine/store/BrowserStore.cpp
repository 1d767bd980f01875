#include "engine/store/BrowserStore.h"

#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace engine {

namespace {

// Nodes of written changes kept for the store's next changes; far more than one save of the game needs.
constexpr std::size_t MAX_SPARE_CHANGES = 128;

const char* const FAILED_NOTE =
    "The game cannot be saved in this browser just now (%). You can play on: your "
    "progress is kept while this page stays open and saved as soon as the browser "
    "lets it.";
const char* const REFUSED_NOTE =
    "This browser does not let the game keep its saved game (%). You can play on, "
    "but your progress lasts only until this page is closed.";

// The note's text with the reason in place of its %.
std::string noteWith(const char* note, std::string_view reason) {
    std::string text(note);
    text.replace(text.find('%'), 1, reason);
    return text;
}

// What one store held when the page read the storage, or when a store of its name closed.
struct SavedStore {
    std::map<std::string, StoreValue> values;
    ScoreBoards boards;
    // Diagnostics about what could not be read, logged when the store is opened.
    std::vector<std::string> unreadable;
};

std::optional<std::int64_t> integerOf(const StoreValue& value) {
    const std::string* text = value.text();
    if (text == nullptr || text->empty()) {
        return std::nullopt;
    }
    std::int64_t result = 0;
    const char* end = text->data() + text->size();
    const auto [at, error] = std::from_chars(text->data(), end, result);
    if (error != std::errc() || at != end) {
        return std::nullopt;
    }
    return result;
}

std::optional<ScoreEntry> scoreOf(const StoreValue& row, std::string& board) {
    const StoreValue::Array* fields = row.array();
    if (fields == nullptr || fields->size() != 4 || (*fields)[0].text() == nullptr) {
        return std::nullopt;
    }
    board = *(*fields)[0].text();
    const std::optional<std::int64_t> score = integerOf((*fields)[1]);
    const std::optional<std::int64_t> sequence = integerOf((*fields)[3]);
    const std::string* timeText = (*fields)[2].text();
    const std::optional<StoreValue> time =
        timeText ? StoreValue::fromStored("number", *timeText) : std::optional<StoreValue>();
    // A score is made at a time: one that is not a number (or endless) cannot be ranked among the others.
    if (!score || !sequence || !time || !std::isfinite(*time->number())) {
        return std::nullopt;
    }
    return ScoreEntry{*score, *time->number(), *sequence};
}

// One store of the snapshot: {"entries":[[key, kind, text], ...], "scores":[[board, score, time, sequence]]}.
SavedStore savedStoreOf(const StoreValue& stored, const std::string& where) {
    SavedStore saved;
    if (const StoreValue* entries = stored.field("entries"); entries && entries->array()) {
        for (const StoreValue& row : *entries->array()) {
            const StoreValue::Array* fields = row.array();
            if (fields == nullptr || fields->size() != 3 || (*fields)[0].text() == nullptr) {
                saved.unreadable.push_back("the saved game " + where +
                                           " holds an entry that cannot be read; it "
                                           "is left out");
                continue;
            }
            const std::string& key = *(*fields)[0].text();
            const std::string* kind = (*fields)[1].text();
            const std::string* text = (*fields)[2].text();
            std::optional<StoreValue> value =
                kind && text ? StoreValue::fromStored(*kind, *text) : std::optional<StoreValue>();
            if (!value) {
                saved.unreadable.push_back("the saved game " + where + " holds an unreadable value under \"" +
                                           key + "\"; it counts as missing");
                continue;
            }
            saved.values.insert_or_assign(key, std::move(*value));
        }
    }
    if (const StoreValue* scores = stored.field("scores"); scores && scores->array()) {
        std::set<std::string> reported;
        for (const StoreValue& row : *scores->array()) {
            std::string board;
            if (const std::optional<ScoreEntry> entry = scoreOf(row, board)) {
                saved.boards[board].push_back(*entry);
            } else if (reported.insert(board).second) {
                saved.unreadable.push_back("the saved game " + where +
                                           " holds an unreadable score on the board \"" + board +
                                           "\"; it is left out");
            }
        }
    }
    return saved;
}

StoreValue::Array boardRows(const std::vector<ScoreEntry>& entries) {
    StoreValue::Array rows;
    for (const ScoreEntry& entry : entries) {
        rows.push_back(StoreValue::Array{std::to_string(entry.score), StoreValue(entry.timeMs).storedText(),
                                         std::to_string(entry.sequence)});
    }
    return rows;
}

} // namespace

class BrowserStore;

struct BrowserStoreProvider::Shared {
    Shared(std::shared_ptr<BrowserStorage> storage, Log& log) : storage(std::move(storage)), log(&log) {}

    // "IndexedDB TumbloqNinja (AppData)": where a store is kept, for the messages.
    std::string whereIs(const std::string& name) const { return database + " (" + name + ")"; }

    void record(const std::string& text) const {
        if (log != nullptr) {
            log->record(text);
        }
    }
    void diagnostic(const std::string& text) const {
        if (log != nullptr) {
            log->diagnostic(text);
        }
    }

    // The storage stays while a store may still start a write on it; the log goes with the provider, and a
    // store closed after it logs nothing.
    std::shared_ptr<BrowserStorage> storage;
    Log* log;
    // "IndexedDB TumbloqNinja", or only "IndexedDB" when the page did not say which database.
    std::string database = "IndexedDB";
    // Why the storage could not be read; nothing when it could.
    std::optional<std::string> refusal;
    bool refusalReported = false;
    std::map<std::string, SavedStore> saved;
    // Each write under way and the store that started it.
    std::map<std::uint64_t, BrowserStore*> writes;
    std::set<BrowserStore*> open;
    std::uint64_t lastWrite = 0;
};

// One store of the page: its values in memory, its writes started on the storage and confirmed later.
class BrowserStore : public KeyValueStore {
public:
    using Shared = BrowserStoreProvider::Shared;

    BrowserStore(std::shared_ptr<Shared> shared, std::string name, SavedStore saved)
        : KeyValueStore(std::move(saved.values), std::move(saved.boards)), shared_(std::move(shared)),
          name_(std::move(name)), where_(shared_->whereIs(name_)) {
        shared_->open.insert(this);
    }
    BrowserStore(const BrowserStore&) = delete;
    BrowserStore& operator=(const BrowserStore&) = delete;
    ~BrowserStore() override {
        // Everything saved is started before the store goes; what it holds is what a store opened again
        // under its name starts from.
        flush();
        SavedStore& saved = shared_->saved[name_];
        saved.values = values();
        saved.boards = boards();
        saved.unreadable.clear();
        for (const auto& [number, write] : inFlight_) {
            shared_->writes.erase(number);
        }
        shared_->open.erase(this);
    }

    bool hasPendingChanges() const override {
        return KeyValueStore::hasPendingChanges() || !inFlight_.empty() || !gathered_.empty() ||
               savedWithoutStorage_;
    }

    void confirmed(std::uint64_t number) {
        const auto it = inFlight_.find(number);
        if (it == inFlight_.end()) {
            return;
        }
        Write done = std::move(it->second);
        inFlight_.erase(it);
        forget(number, done);
        shared_->record("store written " + name_ + " " + std::to_string(number));
        if (failing_ && !keptFromFailure_ && number >= retriedIn_) {
            failing_ = false;
            shared_->diagnostic("saving the game to " + where_ +
                                " works again; every change kept in memory is written");
            shared_->storage->showNote("");
        }
        while (!done.changes.empty() && spareChanges().size() < MAX_SPARE_CHANGES) {
            Changes::node_type node = done.changes.extract(done.changes.begin());
            node.mapped().reset();
            spareChanges().push_back(std::move(node));
        }
        if (inFlight_.empty() && !gathered_.empty()) {
            start();
        }
    }

    void failed(std::uint64_t number, std::string_view reason) {
        const auto it = inFlight_.find(number);
        if (it == inFlight_.end()) {
            return;
        }
        Write lost = std::move(it->second);
        inFlight_.erase(it);
        shared_->writes.erase(number);
        const bool savedMeanwhile = !gathered_.empty();
        // What no later write carries is kept, under whatever was saved since. A key whose newest carrier
        // is another write (under way, or confirmed already and so forgotten) has a newer value there.
        for (auto& [key, change] : lost.changes) {
            if (const auto carrier = carrier_.find(key);
                carrier != carrier_.end() && carrier->second == number) {
                carrier_.erase(carrier);
                gathered_.changes.try_emplace(key, std::move(change));
                keptFromFailure_ = true;
            }
        }
        for (auto& [board, entries] : lost.boards) {
            if (const auto carrier = boardCarrier_.find(board);
                carrier != boardCarrier_.end() && carrier->second == number) {
                boardCarrier_.erase(carrier);
                gathered_.boards.try_emplace(board, std::move(entries));
                keptFromFailure_ = true;
            }
        }
        if (!failing_) {
            failing_ = true;
            shared_->diagnostic("cannot save the game to " + where_ + ": " + std::string(reason) +
                                "; the changes stay in memory and are written with the next save");
            shared_->storage->showNote(noteWith(FAILED_NOTE, reason));
        }
        if (savedMeanwhile && inFlight_.empty()) {
            start();
        }
    }

    // Starts what is still to be written (the page is going away), without saving anything new.
    void startEveryWrite() {
        if (!gathered_.empty() && shared_->refusal == std::nullopt) {
            start();
        }
    }

protected:
    void handOver(Changes changes, BoardChanges boards) override {
        if (shared_->refusal) {
            savedWithoutStorage_ = true; // memory is all there is
            return;
        }
        // Newer values over those gathered already.
        for (auto& [key, change] : changes) {
            gathered_.changes.insert_or_assign(key, std::move(change));
        }
        for (auto& [board, entries] : boards) {
            gathered_.boards.insert_or_assign(board, std::move(entries));
        }
        if (inFlight_.empty()) {
            start();
        }
    }

    bool finishWriting() override {
        if (shared_->refusal) {
            return !savedWithoutStorage_;
        }
        startEveryWrite();
        return inFlight_.empty();
    }

private:
    struct Write {
        Changes changes;
        BoardChanges boards;
        bool empty() const { return changes.empty() && boards.empty(); }
    };

    // Starts writing everything gathered as one transaction.
    void start() {
        const std::uint64_t number = ++shared_->lastWrite;
        Write write = std::exchange(gathered_, {});
        if (keptFromFailure_) {
            retriedIn_ = number;
            keptFromFailure_ = false;
        }

        StoreValue::Array put;
        StoreValue::Array removed;
        StoreValue::Record logged;
        for (const auto& [key, change] : write.changes) {
            carrier_.insert_or_assign(key, number);
            if (change) {
                put.push_back(
                    StoreValue::Array{key, std::string(change->storedKind()), change->storedText()});
                logged.push_back({key, *change});
            } else {
                removed.push_back(key);
            }
        }
        StoreValue::Array boardNames;
        StoreValue::Array boards;
        for (const auto& [board, entries] : write.boards) {
            boardCarrier_.insert_or_assign(board, number);
            boardNames.push_back(board);
            boards.push_back(StoreValue::Array{board, boardRows(entries)});
        }
        std::string line = "store writing " + name_ + " " + std::to_string(number);
        if (!boardNames.empty()) {
            line += " boards " + StoreValue(boardNames).toJson();
        }
        if (!removed.empty()) {
            line += " removed " + StoreValue(removed).toJson();
        }
        line += " values " + StoreValue(std::move(logged)).toJson();
        shared_->record(line);

        const std::string transaction = StoreValue(StoreValue::Record{{"store", name_},
                                                                      {"put", std::move(put)},
                                                                      {"remove", std::move(removed)},
                                                                      {"boards", std::move(boards)}})
                                            .toJson();
        inFlight_.emplace(number, std::move(write));
        shared_->writes.emplace(number, this);
        shared_->storage->startWrite(number, transaction);
    }

    // The write is done with: the keys it was the last to carry are carried by none now.
    void forget(std::uint64_t number, const Write& write) {
        shared_->writes.erase(number);
        for (const auto& [key, change] : write.changes) {
            if (const auto it = carrier_.find(key); it != carrier_.end() && it->second == number) {
                carrier_.erase(it);
            }
        }
        for (const auto& [board, entries] : write.boards) {
            if (const auto it = boardCarrier_.find(board);
                it != boardCarrier_.end() && it->second == number) {
                boardCarrier_.erase(it);
            }
        }
    }

    std::shared_ptr<Shared> shared_;
    std::string name_;
    std::string where_;
    // The writes started and not answered yet, by number.
    std::map<std::uint64_t, Write> inFlight_;
    // Saves waiting for the next write, with what failed writes left to write again.
    Write gathered_;
    // Whether gathered_ holds changes of a failed write, and the newest write that took such changes along:
    // saving works again once nothing is kept and that write is confirmed.
    bool keptFromFailure_ = false;
    std::uint64_t retriedIn_ = 0;
    // For each key and board under way, the newest write that carries it.
    std::map<std::string, std::uint64_t> carrier_;
    std::map<std::string, std::uint64_t> boardCarrier_;
    bool failing_ = false;
    // Saves made while the storage cannot be used at all.
    bool savedWithoutStorage_ = false;
};

BrowserStoreProvider::BrowserStoreProvider(std::shared_ptr<BrowserStorage> storage, Log& log)
    : shared_(std::make_shared<Shared>(std::move(storage), log)) {
    const std::optional<StoreValue> snapshot = StoreValue::fromJson(shared_->storage->snapshot());
    if (snapshot) {
        if (const StoreValue* database = snapshot->field("database"); database && database->text()) {
            shared_->database = "IndexedDB " + *database->text();
        }
    }
    const StoreValue* stores = snapshot ? snapshot->field("stores") : nullptr;
    if (const StoreValue* refusal = snapshot ? snapshot->field("refused") : nullptr) {
        shared_->refusal = refusal->text() ? *refusal->text() : refusal->toJson();
    } else if (stores == nullptr || stores->record() == nullptr) {
        // Nothing is written over a saved game that was not read.
        shared_->refusal = "the page handed over a saved game that cannot be read";
    } else {
        for (const StoreValue::Field& store : *stores->record()) {
            shared_->saved.insert_or_assign(store.name,
                                            savedStoreOf(store.value, shared_->whereIs(store.name)));
        }
    }
}

BrowserStoreProvider::~BrowserStoreProvider() {
    shared_->log = nullptr;
}

std::unique_ptr<KeyValueStore> BrowserStoreProvider::open(const std::string& name) {
    if (shared_->refusal && !shared_->refusalReported) {
        shared_->refusalReported = true;
        shared_->diagnostic("cannot read the saved game from " + shared_->database + ": " +
                            *shared_->refusal +
                            "; progress cannot be saved in this browser; the game goes on and keeps it in "
                            "memory while the page is open");
        shared_->storage->showNote(noteWith(REFUSED_NOTE, *shared_->refusal));
    }
    SavedStore saved;
    if (const auto it = shared_->saved.find(name); it != shared_->saved.end()) {
        saved = it->second;
    }
    for (const std::string& report : std::exchange(saved.unreadable, {})) {
        shared_->diagnostic(report);
    }
    shared_->saved[name].unreadable.clear();
    return std::make_unique<BrowserStore>(shared_, name, std::move(saved));
}

void BrowserStoreProvider::writeConfirmed(std::uint64_t number) {
    if (const auto it = shared_->writes.find(number); it != shared_->writes.end()) {
        it->second->confirmed(number);
    }
}

void BrowserStoreProvider::writeFailed(std::uint64_t number, std::string_view reason) {
    if (const auto it = shared_->writes.find(number); it != shared_->writes.end()) {
        it->second->failed(number, reason);
    }
}

void BrowserStoreProvider::flushAll() {
    for (BrowserStore* store : std::set<BrowserStore*>(shared_->open)) {
        store->startEveryWrite();
    }
}

bool BrowserStoreProvider::storageUsable() const {
    return !shared_->refusal;
}

} // namespace engine
