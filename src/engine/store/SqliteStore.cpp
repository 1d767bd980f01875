#include "engine/store/SqliteStore.h"

#include "engine/store/SqliteFileOpening.h"
#include "engine/store/SqliteStoreFile.h"
#include "engine/store/SqliteStoreWriter.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace engine {

namespace {

// A store kept in one SQLite database for as long as it lives. Reads and changes stay on the game's thread;
// each save hands the changes to the provider's writer, which writes them on its own thread. Closing the
// store writes everything saved.
class SqliteStore : public KeyValueStore {
public:
    SqliteStore(std::string path, Log& log, std::shared_ptr<sqlite::StoreWriter> writer,
                sqlite::FileStart start, sqlite::Database db, std::map<std::string, StoreValue> values,
                ScoreBoards boards = {})
        : KeyValueStore(values, boards), log_(log), writer_(std::move(writer)),
          file_(std::make_unique<sqlite::StoreFile>(std::move(path), start, std::move(db), std::move(values),
                                                    std::move(boards))) {
        for (const std::string& report : file_->takeDiagnostics()) {
            log_.diagnostic(report);
        }
        if (start == sqlite::FileStart::New) {
            // The writer makes the database at once, before any save; a save made meanwhile joins it.
            Changes none;
            lastWrite_ = writer_->enqueue(*file_, none, {}, spareChanges(), nullptr);
        }
    }
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;
    ~SqliteStore() override {
        // Everything saved, and a last try for what earlier writes could not write, before the store goes.
        // What that reports is logged by the provider: a store closed at the program's exit may outlive its
        // log.
        closing_ = true;
        flush();
        if (file_->keepsChanges()) {
            writer_->noteUnsaved(file_->unsaved());
        }
    }

    bool hasPendingChanges() const override {
        return KeyValueStore::hasPendingChanges() || !writer_->written(lastWrite_) || file_->keepsChanges();
    }

protected:
    // A closing store leaves what the writes report to the provider, which outlives it where the log does.
    void handOver(Changes changes, BoardChanges boards) override {
        std::vector<std::string> reports;
        lastWrite_ = writer_->enqueue(*file_, changes, std::move(boards), spareChanges(),
                                      closing_ ? nullptr : &reports);
        report(reports);
    }

    bool finishWriting() override {
        std::vector<std::string> reports;
        if (writer_->written(lastWrite_) && file_->keepsChanges()) {
            Changes none;
            lastWrite_ = writer_->enqueue(*file_, none, {}, spareChanges(), closing_ ? nullptr : &reports);
        }
        writer_->waitFor(lastWrite_);
        if (!closing_) {
            report(reports);
            report(writer_->takeDiagnostics());
        }
        return !file_->keepsChanges();
    }

private:
    void report(const std::vector<std::string>& reports) {
        for (const std::string& line : reports) {
            log_.diagnostic(line);
        }
    }

    Log& log_;
    std::shared_ptr<sqlite::StoreWriter> writer_;
    std::unique_ptr<sqlite::StoreFile> file_;
    std::uint64_t lastWrite_ = 0; // the number of the write that carries this store's last save
    bool closing_ = false;
};

} // namespace

SqliteStoreProvider::SqliteStoreProvider(std::string folder, Log& log)
    : folder_(std::move(folder)), log_(log), writer_(std::make_shared<sqlite::StoreWriter>()) {}

SqliteStoreProvider::~SqliteStoreProvider() {
    waitForWrites();
}

void SqliteStoreProvider::waitForWrites() {
    writer_->waitForAll();
    for (const std::string& line : writer_->takeDiagnostics()) {
        log_.diagnostic(line);
    }
}

std::vector<UnsavedChanges> SqliteStoreProvider::unsavedAtClose() {
    waitForWrites();
    return writer_->unsaved();
}

std::string SqliteStoreProvider::pathOf(const std::string& name) const {
    return (fs::path(folder_) / (name + ".sqlite")).string();
}

std::unique_ptr<KeyValueStore> SqliteStoreProvider::open(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos) {
        throw std::invalid_argument("a store name is a plain file name, not \"" + name + "\"");
    }
    const std::string path = pathOf(name);
    // What is read is what was saved, also by a store of this provider still being written.
    waitForWrites();
    // A store without a database for now: it holds the values given and tries the database at every save.
    const auto retrying = [&](std::map<std::string, StoreValue> values, ScoreBoards boards = {}) {
        return std::make_unique<SqliteStore>(path, log_, writer_, sqlite::FileStart::Failing, nullptr,
                                             std::move(values), std::move(boards));
    };
    const std::string keepsTrying = "; the game goes on and every save tries again";

    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) {
        log_.diagnostic("cannot create the save folder " + folder_ + ": " + ec.message() +
                        "; progress cannot be saved" + keepsTrying);
        return retrying({});
    }
    const fs::file_status found = fs::symlink_status(path, ec);
    const bool existed = fs::exists(found);
    if (found.type() == fs::file_type::not_found) {
        // A new player: there is nothing to read, and making the database (its file, journal and tables,
        // with their syncs) is left to the writer's thread, so that the start does not wait for the disk.
        return std::make_unique<SqliteStore>(path, log_, writer_, sqlite::FileStart::New, nullptr,
                                             std::map<std::string, StoreValue>{});
    }
    sqlite::OpenResult opened = sqlite::openAndRead(path);
    for (const std::string& report : opened.reports) {
        log_.diagnostic(report);
    }
    for (const std::string& key : opened.unreadableKeys) {
        log_.diagnostic("the saved game " + path + " holds an unreadable value under \"" + key +
                        "\"; it counts as missing");
    }
    for (const std::string& board : opened.unreadableScores) {
        log_.diagnostic("the saved game " + path + " holds an unreadable score on the board \"" + board +
                        "\"; it is left out");
    }
    switch (opened.state) {
    case sqlite::OpenState::Ready:
        return std::make_unique<SqliteStore>(path, log_, writer_, sqlite::FileStart::Open,
                                             std::move(opened.db), std::move(opened.values),
                                             std::move(opened.boards));
    case sqlite::OpenState::ReadOnly:
        log_.diagnostic("the saved game " + path + " can be read but not written (" + opened.failure.message +
                        "); progress cannot be saved" + keepsTrying);
        return retrying(std::move(opened.values), std::move(opened.boards));
    case sqlite::OpenState::Inaccessible:
        log_.diagnostic("cannot open the saved game " + path + ": " + opened.failure.message +
                        "; progress cannot be saved" + keepsTrying);
        return retrying({});
    case sqlite::OpenState::Damaged:
        break;
    }

    // Damaged: the file is moved aside as found, never written over; whatever could be read of it goes into
    // a new saved game.
    std::map<std::string, StoreValue> salvaged = std::move(opened.values);
    ScoreBoards salvagedBoards = std::move(opened.boards);
    // Puts what could be read into a store that was made empty, as changes to be saved.
    const auto putSalvage = [&](KeyValueStore& store) {
        for (auto& [key, value] : salvaged) {
            store.set(key, std::move(value));
        }
        for (auto& [board, entries] : salvagedBoards) {
            store.setScores(board, std::move(entries));
        }
    };
    const std::string aside = sqlite::unusedAsideName(path);
    std::string error;
    if (!existed || !sqlite::moveAside(path, aside, error)) {
        log_.diagnostic("the saved game " + path + " cannot be read (" + opened.failure.message +
                        ") nor moved aside (" + (existed ? error : "it vanished") +
                        "); it is left as it is and this run's progress stays in memory");
        return std::make_unique<SqliteStore>(path, log_, writer_, sqlite::FileStart::Failing, nullptr,
                                             std::move(salvaged), std::move(salvagedBoards));
    }
    std::size_t scoresRead = 0;
    for (const auto& [board, entries] : salvagedBoards) {
        scoresRead += entries.size();
    }
    const std::string kept =
        salvaged.empty() && scoresRead == 0
            ? "a new saved game starts"
            : "the " + std::to_string(salvaged.size()) + " values" +
                  (scoresRead > 0 ? " and " + std::to_string(scoresRead) + " scores" : std::string()) +
                  " that could be read go into a new saved game";
    log_.diagnostic("the saved game " + path + " cannot be read (" + opened.failure.message +
                    "); it is kept as " + aside + " and " + kept);
    opened = sqlite::openAndRead(path);
    for (const std::string& report : opened.reports) {
        log_.diagnostic(report);
    }
    if (opened.state != sqlite::OpenState::Ready) {
        log_.diagnostic("cannot open the saved game " + path + ": " + opened.failure.message +
                        "; progress cannot be saved" + keepsTrying);
        auto store = retrying({});
        putSalvage(*store);
        return store;
    }
    auto store = std::make_unique<SqliteStore>(path, log_, writer_, sqlite::FileStart::Open,
                                               std::move(opened.db), std::map<std::string, StoreValue>{});
    putSalvage(*store);
    store->flush();
    return store;
}

} // namespace engine
