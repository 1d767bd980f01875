#include "engine/platform/SqliteStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>

namespace fs = std::filesystem;

namespace engine {

namespace {

// Long enough to wait out another connection's short write, short enough not to stall a frame for long.
constexpr int BUSY_TIMEOUT_MS = 50;

constexpr const char* KIND_NUMBER = "number";
constexpr const char* KIND_BOOLEAN = "boolean";
constexpr const char* KIND_TEXT = "text";
constexpr const char* KIND_RECORD = "record";

struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// What went wrong with a database: SQLite's result code and its message.
struct Failure {
    int code = SQLITE_OK;
    std::string message;
};

Failure failureOf(sqlite3* db, int code) {
    return {code, db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code)};
}

std::string kindOf(const StoreValue& value) {
    switch (value.kind()) {
    case StoreValue::Kind::Number:
        return KIND_NUMBER;
    case StoreValue::Kind::Boolean:
        return KIND_BOOLEAN;
    case StoreValue::Kind::Text:
        return KIND_TEXT;
    case StoreValue::Kind::Array:
    case StoreValue::Kind::Record:
        break;
    }
    return KIND_RECORD;
}

// Texts are kept as they are; every other kind as its JSON text.
std::string encode(const StoreValue& value) {
    if (const std::string* text = value.text()) {
        return *text;
    }
    return value.toJson();
}

std::optional<StoreValue> decode(std::string_view kind, std::string_view text) {
    if (kind == KIND_TEXT) {
        return StoreValue(std::string(text));
    }
    std::optional<StoreValue> value = StoreValue::fromJson(text);
    if (!value) {
        return std::nullopt;
    }
    const StoreValue::Kind k = value->kind();
    const bool fits =
        (kind == KIND_NUMBER && k == StoreValue::Kind::Number) ||
        (kind == KIND_BOOLEAN && k == StoreValue::Kind::Boolean) ||
        (kind == KIND_RECORD && (k == StoreValue::Kind::Record || k == StoreValue::Kind::Array));
    if (!fits) {
        return std::nullopt;
    }
    return value;
}

std::string_view columnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (text == nullptr) {
        return {};
    }
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))};
}

// The write-ahead journal is folded back into the database on the checkpointer's thread once it holds this
// many bytes; should saves come faster than that thread can fold them in, the save that brings it to the
// second size folds it in itself. After a checkpoint the journal is cut back to the size limit. So the store
// and its journals stay within a few hundred kB on a small disk (left to itself SQLite lets the journal grow
// to about 4 MB). A new store uses small pages, so that a save adds little to the journal.
constexpr int WAL_CHECKPOINT_BYTES = 64 * 1024;
constexpr int WAL_CHECKPOINT_NOW_BYTES = 160 * 1024;
constexpr const char* NEW_STORE_PAGE_SIZE = "PRAGMA page_size=1024";
constexpr int JOURNAL_SIZE_LIMIT_BYTES = 192 * 1024;

// Failures that come from the disk, the file's permissions or another program rather than from what the file
// holds: such a file is never moved aside, it may work again later.
bool isAccessFault(int code) {
    switch (code) {
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_IOERR:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_FULL:
    case SQLITE_NOMEM:
    case SQLITE_AUTH:
    case SQLITE_INTERRUPT:
    case SQLITE_PROTOCOL:
        return true;
    default:
        return false;
    }
}

bool isBusy(int code) {
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

bool isCorruption(int code) {
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

std::optional<Failure> execute(sqlite3* db, const char* sql) {
    const int code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) {
        return failureOf(db, code);
    }
    return std::nullopt;
}

// The first text answer of a pragma or query such as "journal_mode" or "integrity_check".
std::optional<Failure> pragmaAnswer(sqlite3* db, const char* sql, std::string& answer) {
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    Statement statement(raw);
    if (code != SQLITE_OK) {
        return failureOf(db, code);
    }
    code = sqlite3_step(statement.get());
    if (code != SQLITE_ROW) {
        return failureOf(db, code == SQLITE_DONE ? SQLITE_ERROR : code);
    }
    answer = std::string(columnText(statement.get(), 0));
    return std::nullopt;
}

// What opening a database found.
enum class OpenState {
    Ready,        // read, and set up for writing
    ReadOnly,     // read, but it cannot be written now (a read-only file or folder, a full disk)
    Damaged,      // what it holds is damaged; the values that could still be read are kept
    Inaccessible, // it could not be read now (permissions, a lock held by another program)
};

struct OpenResult {
    OpenState state = OpenState::Inaccessible;
    Database db; // Ready only
    std::map<std::string, StoreValue> values;
    ScoreBoards boards;
    std::vector<std::string> unreadableKeys;
    // The boards of score rows that could not be read.
    std::vector<std::string> unreadableScores;
    Failure failure;
};

// The score boards' table. Older saved games lack it and gain it when they are next set up for writing;
// older builds read only the values' table and leave this one alone.
constexpr const char* CREATE_SCORES_TABLE =
    "CREATE TABLE IF NOT EXISTS scores (board TEXT NOT NULL, score INTEGER NOT NULL, time REAL NOT NULL, "
    "sequence INTEGER NOT NULL)";

// Reads every score row, when the file has the table. Nothing if that worked (or there is no table), else
// why not; the rows read before a fault are kept.
std::optional<Failure> readScores(sqlite3* db, OpenResult& result) {
    std::string tables;
    if (auto failure = pragmaAnswer(
            db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'scores'", tables)) {
        return failure;
    }
    if (tables == "0") {
        return std::nullopt;
    }
    sqlite3_stmt* raw = nullptr;
    int step = sqlite3_prepare_v2(db, "SELECT board, score, time, sequence FROM scores", -1, &raw, nullptr);
    Statement select(raw);
    if (step != SQLITE_OK) {
        return failureOf(db, step);
    }
    while ((step = sqlite3_step(select.get())) == SQLITE_ROW) {
        std::string board(columnText(select.get(), 0));
        const bool whole = sqlite3_column_type(select.get(), 1) == SQLITE_INTEGER &&
                           (sqlite3_column_type(select.get(), 2) == SQLITE_FLOAT ||
                            sqlite3_column_type(select.get(), 2) == SQLITE_INTEGER) &&
                           sqlite3_column_type(select.get(), 3) == SQLITE_INTEGER;
        if (!whole) {
            result.unreadableScores.push_back(std::move(board));
            continue;
        }
        result.boards[board].push_back({sqlite3_column_int64(select.get(), 1),
                                        sqlite3_column_double(select.get(), 2),
                                        sqlite3_column_int64(select.get(), 3)});
    }
    if (step != SQLITE_DONE) {
        return failureOf(db, step);
    }
    return std::nullopt;
}

// The path as an SQLite file URI, every byte but the plain ones percent-encoded.
std::string fileUri(const std::string& path) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += c;
        } else {
            uri += '%';
            uri += HEX[byte >> 4];
            uri += HEX[byte & 0xF];
        }
    }
    return uri;
}

Database openDatabase(const std::string& name, int flags, Failure& failure) {
    sqlite3* raw = nullptr;
    const int code = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    Database db(raw);
    if (code != SQLITE_OK) {
        failure = failureOf(db.get(), code);
        return nullptr;
    }
    sqlite3_extended_result_codes(db.get(), 0);
    sqlite3_busy_timeout(db.get(), BUSY_TIMEOUT_MS);
    return db;
}

// Checks the whole database and reads every row of the table. Readability is decided by reading the table
// itself; a database without it counts as new only when it holds nothing at all.
void readRows(sqlite3* db, OpenResult& result) {
    std::string answer;
    bool damaged = false;
    // integrity_check, unlike quick_check, also compares every index with its table.
    if (auto failure = pragmaAnswer(db, "PRAGMA integrity_check", answer)) {
        result.state = isAccessFault(failure->code) ? OpenState::Inaccessible : OpenState::Damaged;
        result.failure = *failure;
        return;
    }
    if (answer != "ok") {
        damaged = true;
        result.failure = {SQLITE_CORRUPT, "integrity check: " + answer};
    }
    sqlite3_stmt* rawSelect = nullptr;
    int step = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM entries", -1, &rawSelect, nullptr);
    Statement select(rawSelect);
    if (step != SQLITE_OK) {
        const Failure failure = failureOf(db, step);
        if (isAccessFault(failure.code)) {
            result.state = OpenState::Inaccessible;
            result.failure = failure;
            return;
        }
        std::string objects;
        if (!damaged && !pragmaAnswer(db, "SELECT count(*) FROM sqlite_master", objects) && objects == "0") {
            result.state = OpenState::Ready; // a new database, its table still to be made
            return;
        }
        result.state = OpenState::Damaged;
        if (!damaged) {
            result.failure = failure;
        }
        return;
    }
    while ((step = sqlite3_step(select.get())) == SQLITE_ROW) {
        std::string key(columnText(select.get(), 0));
        std::optional<StoreValue> value = decode(columnText(select.get(), 1), columnText(select.get(), 2));
        if (value) {
            result.values.insert_or_assign(std::move(key), std::move(*value));
        } else {
            result.unreadableKeys.push_back(std::move(key));
        }
    }
    std::optional<Failure> fault;
    if (step != SQLITE_DONE) {
        fault = failureOf(db, step);
    }
    // The score boards follow the same rules as the values.
    if (!fault || !isAccessFault(fault->code)) {
        if (std::optional<Failure> scoresFault = readScores(db, result); scoresFault && !fault) {
            fault = scoresFault;
        }
    }
    if (fault) {
        if (isAccessFault(fault->code)) {
            result.state = OpenState::Inaccessible;
            result.failure = *fault;
            result.values.clear();
            result.boards.clear();
            result.unreadableKeys.clear();
            result.unreadableScores.clear();
            return;
        }
        // The rows read before the fault are kept.
        damaged = true;
        if (result.failure.code == SQLITE_OK) {
            result.failure = *fault;
        }
    }
    result.state = damaged ? OpenState::Damaged : OpenState::Ready;
}

// Makes a database that was read ready for writing: the write-ahead journal, full syncs, the journal's size
// limit and the table. A failure here never makes the values read unreadable.
std::optional<Failure> setUpForWriting(sqlite3* db) {
    if (sqlite3_db_readonly(db, "main") == 1) {
        return Failure{SQLITE_READONLY, "the file cannot be written"};
    }
    // Only a database without any page yet takes the page size; for any other it changes nothing.
    if (auto failure = execute(db, NEW_STORE_PAGE_SIZE)) {
        return failure;
    }
    std::string answer;
    if (auto failure = pragmaAnswer(db, "PRAGMA journal_mode=WAL", answer)) {
        return failure;
    }
    if (answer != "wal") {
        return Failure{SQLITE_READONLY,
                       "the write-ahead journal cannot be made (journal mode " + answer + ")"};
    }
    const std::string limits = "PRAGMA journal_size_limit=" + std::to_string(JOURNAL_SIZE_LIMIT_BYTES);
    for (const char* sql : {"PRAGMA synchronous=FULL", limits.c_str(),
                            "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY, kind TEXT NOT NULL, "
                            "value TEXT NOT NULL)",
                            CREATE_SCORES_TABLE}) {
        if (auto failure = execute(db, sql)) {
            return failure;
        }
    }
    return std::nullopt;
}

// Reads every row first and changes the file only once it has proved readable, so a database that turns
// out to be unreadable is moved aside exactly as it was found. A file that cannot be opened for writing is
// read through a read-only connection, and when even that cannot make its journal files (a read-only
// folder) as an unchangeable file, so its values are kept.
OpenResult openAndRead(const std::string& path) {
    OpenResult result;
    Database db = openDatabase(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, result.failure);
    if (db) {
        readRows(db.get(), result);
    } else {
        result.state = isAccessFault(result.failure.code) ? OpenState::Inaccessible : OpenState::Damaged;
    }
    if (result.state == OpenState::Inaccessible && !isBusy(result.failure.code)) {
        std::error_code ec;
        if (fs::exists(path, ec)) {
            const Failure why = result.failure;
            for (const std::string& name : {fileUri(path), fileUri(path) + "?immutable=1"}) {
                OpenResult readOnly;
                Database reader =
                    openDatabase(name, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, readOnly.failure);
                if (!reader) {
                    continue;
                }
                readRows(reader.get(), readOnly);
                if (readOnly.state == OpenState::Ready) {
                    readOnly.state = OpenState::ReadOnly;
                    readOnly.failure = why;
                    return readOnly;
                }
            }
        }
        return result;
    }
    if (result.state != OpenState::Ready) {
        return result;
    }
    if (auto failure = setUpForWriting(db.get())) {
        result.state = OpenState::ReadOnly;
        result.failure = *failure;
        return result;
    }
    result.db = std::move(db);
    return result;
}

// SQLite keeps a database's journal beside it under these endings; they move with it.
constexpr const char* COMPANION_ENDINGS[] = {"-wal", "-shm", "-journal"};

std::string unusedAsideName(const std::string& path) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    const std::string base = path + ".unreadable-" + std::to_string(ms);
    std::string candidate = base;
    std::error_code ec;
    for (int n = 2; fs::exists(candidate, ec) || fs::exists(candidate + "-wal", ec); ++n) {
        candidate = base + "-" + std::to_string(n);
    }
    return candidate;
}

// Moves the database and its journal files aside under one new name; returns false if the database itself
// could not be moved.
bool moveAside(const std::string& path, const std::string& aside, std::string& error) {
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    for (const char* ending : COMPANION_ENDINGS) {
        const std::string companion = path + ending;
        if (fs::exists(companion, ec)) {
            fs::rename(companion, aside + ending, ec);
        }
    }
    return true;
}

// Folds the write-ahead journal back into the database on a thread and a connection of its own, so that the
// syncs of a checkpoint never hold up a save; the store asks for it once the journal holds enough pages.
class Checkpointer {
public:
    explicit Checkpointer(std::string path) : path_(std::move(path)), thread_([this] { run(); }) {}
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;
    ~Checkpointer() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

    void request() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            wanted_ = true;
        }
        wake_.notify_one();
    }

private:
    void run() {
        Database db;
        std::unique_lock<std::mutex> lock(mutex_);
        while (true) {
            wake_.wait(lock, [this] { return wanted_ || stopping_; });
            if (stopping_) {
                return;
            }
            wanted_ = false;
            lock.unlock();
            if (!db) {
                Failure ignored;
                db = openDatabase(path_, SQLITE_OPEN_READWRITE, ignored);
                if (db) {
                    execute(db.get(), "PRAGMA synchronous=FULL");
                }
            }
            // A passive checkpoint takes no lock a save needs; what it cannot fold in now waits for the next.
            if (db) {
                sqlite3_wal_checkpoint_v2(db.get(), "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            }
            lock.lock();
        }
    }

    std::string path_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool wanted_ = false;
    bool stopping_ = false;
    std::thread thread_; // last, so that it starts once everything it uses is made
};

// Each changed key with its new value, or nothing for a removed key (as a store hands them over).
using Changes = std::map<std::string, std::optional<StoreValue>>;
// Nodes of changes that are done with, emptied, for a store's next changes (as KeyValueStore keeps them).
using SpareChanges = std::vector<Changes::node_type>;

// The nodes kept for reuse, per store and per list: far more than one save of every value of the game
// needs. A node beyond them is let go.
constexpr std::size_t MAX_SPARE_CHANGES = 128;

void keepSpare(Changes::node_type node, SpareChanges& spares) {
    if (spares.size() < MAX_SPARE_CHANGES) {
        node.mapped().reset();
        spares.push_back(std::move(node));
    }
}

// Puts newer changes over older ones: what both change takes the newer value. The newer changes are left
// empty; the nodes they no longer need go to the spares.
void putOver(Changes& older, Changes& newer, SpareChanges& spares) {
    while (!newer.empty()) {
        auto put = older.insert(newer.extract(newer.begin()));
        if (!put.inserted) {
            put.position->second = std::move(put.node.mapped());
            keepSpare(std::move(put.node), spares);
        }
    }
}
void putOver(ScoreBoards& older, ScoreBoards newer) {
    newer.merge(older);
    older = std::move(newer);
}

// Where a store's database stands when the store is made.
enum class FileStart {
    Open,    // opened and read on the game's thread, ready for writing
    Failing, // could not be opened or written; whoever made the store wrote the diagnostic
    New,     // no file yet: the writer's thread makes it before the store's first write
};

// One store's database as the writer's thread sees it: every write of the store happens here, in the order
// of its saves. Without a database (it could not be opened or written when the store was made) it keeps what
// it was given and tries to open the database again at every write; the database is used from the first
// write where it can be written. A new saved game's database is made by the first write, before anything is
// written to it. Its diagnostics are collected for the game's thread to log.
class StoreFile {
public:
    StoreFile(std::string path, FileStart start, Database db, std::map<std::string, StoreValue> values,
              ScoreBoards boards)
        : path_(std::move(path)), everything_(std::move(values)), everyBoard_(std::move(boards)) {
        if (start == FileStart::Open && db) {
            adopt(std::move(db));
        } else if (start == FileStart::New) {
            toBeMade_ = true;
        } else {
            failing_ = true;
        }
    }
    StoreFile(const StoreFile&) = delete;
    StoreFile& operator=(const StoreFile&) = delete;

    // Writes the changes of one or more saves, together with whatever earlier writes could not write, in one
    // transaction; what fails is kept for the next write. The changes are left empty, their nodes kept for
    // handBack.
    void write(Changes& changes, ScoreBoards boards) {
        if (toBeMade_) {
            toBeMade_ = false;
            make();
        }
        for (const auto& [key, value] : changes) {
            if (value) {
                everything_.insert_or_assign(key, *value);
            } else {
                everything_.erase(key);
            }
        }
        for (const auto& [board, entries] : boards) {
            everyBoard_.insert_or_assign(board, entries);
        }
        putOver(unwritten_, changes, sparesWritten_);
        putOver(unwrittenBoards_, std::move(boards));
        if (!unwritten_.empty() || !unwrittenBoards_.empty()) {
            if (commit(unwritten_, unwrittenBoards_)) {
                while (!unwritten_.empty()) {
                    keepSpare(unwritten_.extract(unwritten_.begin()), sparesWritten_);
                }
                unwrittenBoards_.clear();
            }
        }
        keepsChanges_ = !unwritten_.empty() || !unwrittenBoards_.empty();
    }

    // On the writer's thread, under the writer's lock, after a write: its spare nodes become the store's.
    void handBack() {
        for (Changes::node_type& node : sparesWritten_) {
            if (sparesReturned_.size() < MAX_SPARE_CHANGES) {
                sparesReturned_.push_back(std::move(node));
            }
        }
        sparesWritten_.clear();
    }
    // On the game's thread, under the writer's lock: the nodes handed back, for the store's next changes.
    void takeSpares(SpareChanges& spares) {
        while (!sparesReturned_.empty() && spares.size() < MAX_SPARE_CHANGES) {
            spares.push_back(std::move(sparesReturned_.back()));
            sparesReturned_.pop_back();
        }
    }

    // Whether changes that could not be written wait for the next write; readable from any thread.
    bool keepsChanges() const { return keepsChanges_; }

    std::vector<std::string> takeDiagnostics() { return std::exchange(diagnostics_, {}); }

private:
    bool commit(const Changes& changes, const ScoreBoards& boards) {
        if (!db_ && !reopen()) {
            return false;
        }
        std::optional<Failure> failure = writeAll(changes, boards);
        if (failure && isCorruption(failure->code)) {
            failure = startAfresh(*failure);
            if (!failure) {
                return true;
            }
        }
        if (failure) {
            if (!failing_) {
                diagnostics_.push_back("cannot save the game to " + path_ + ": " + failure->message +
                                       "; the changes stay in memory and are written with the next save");
            }
            failing_ = true;
            return false;
        }
        if (failing_) {
            diagnostics_.push_back("saving the game to " + path_ +
                                   " works again; every change kept in memory is written");
        }
        failing_ = false;
        return true;
    }

    // Takes the database into use with its statements; false (and no database) when they cannot be made.
    bool adopt(Database db) {
        db_ = std::move(db);
        if (prepare(insert_, "INSERT OR REPLACE INTO entries (key, kind, value) VALUES (?1, ?2, ?3)") &&
            prepare(delete_, "DELETE FROM entries WHERE key = ?1") &&
            prepare(insertScore_,
                    "INSERT INTO scores (board, score, time, sequence) VALUES (?1, ?2, ?3, ?4)") &&
            prepare(clearBoard_, "DELETE FROM scores WHERE board = ?1") &&
            prepare(begin_, "BEGIN IMMEDIATE") && prepare(commit_, "COMMIT") &&
            prepare(rollback_, "ROLLBACK")) {
            // The journal's checkpoints move from the saves to the checkpointer's thread.
            std::string pageSize;
            const int page =
                !pragmaAnswer(db_.get(), "PRAGMA page_size", pageSize) ? std::atoi(pageSize.c_str()) : 0;
            checkpointPages_ = std::max(1, WAL_CHECKPOINT_BYTES / std::max(page, 512));
            checkpointNowPages_ = std::max(2, WAL_CHECKPOINT_NOW_BYTES / std::max(page, 512));
            checkpointer_ = std::make_unique<Checkpointer>(path_);
            sqlite3_wal_hook(db_.get(), &StoreFile::journalGrew, this);
            return true;
        }
        if (!failing_) {
            diagnostics_.push_back("cannot prepare the saved game " + path_ + ": " +
                                   sqlite3_errmsg(db_.get()) +
                                   "; the changes stay in memory and every save tries again");
        }
        close();
        failing_ = true;
        return false;
    }

    // After each write: the pages now in the write-ahead journal.
    static int journalGrew(void* context, sqlite3* db, const char* name, int pages) {
        auto* self = static_cast<StoreFile*>(context);
        if (pages >= self->checkpointNowPages_) {
            sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        } else if (pages >= self->checkpointPages_) {
            self->checkpointer_->request();
        }
        return SQLITE_OK;
    }

    void close() {
        checkpointer_.reset();
        insert_.reset();
        delete_.reset();
        insertScore_.reset();
        clearBoard_.reset();
        begin_.reset();
        commit_.reset();
        rollback_.reset();
        db_.reset();
    }

    // Makes the database of a new saved game: the file, its journal and its tables, as opening it on the
    // game's thread would. SQLite makes each step whole or not at all, so a program killed in the middle
    // leaves no file, an empty one or one with fewer tables, and the next start opens any of them as a new
    // saved game. What cannot be made is one diagnostic, and every write tries again.
    void make() {
        std::error_code ec;
        fs::create_directories(fs::path(path_).parent_path(), ec);
        OpenResult opened = openAndRead(path_);
        if (opened.state == OpenState::Ready && adopt(std::move(opened.db))) {
            return;
        }
        if (!failing_) {
            diagnostics_.push_back(
                (opened.state == OpenState::ReadOnly
                     ? "the saved game " + path_ + " can be read but not written (" + opened.failure.message +
                           ")"
                     : "cannot open the saved game " + path_ + ": " + opened.failure.message) +
                "; progress cannot be saved; the game goes on and every save tries again");
        }
        failing_ = true;
    }

    // Another try at a database that could not be written so far. Only one that reads whole and can be
    // written is taken; anything else is left exactly as it is.
    bool reopen() {
        std::error_code ec;
        fs::create_directories(fs::path(path_).parent_path(), ec);
        OpenResult opened = openAndRead(path_);
        return opened.state == OpenState::Ready && adopt(std::move(opened.db));
    }

    // The database went bad under the running game: it is moved aside as found, and everything the store
    // holds goes into a new one at once. Nothing if that worked, else why not.
    std::optional<Failure> startAfresh(const Failure& damage) {
        close();
        const std::string aside = unusedAsideName(path_);
        std::string error;
        if (!moveAside(path_, aside, error)) {
            return Failure{damage.code, damage.message + "; it cannot be moved aside: " + error};
        }
        diagnostics_.push_back("the saved game " + path_ + " is damaged (" + damage.message +
                               "); it is kept as " + aside +
                               " and everything this game holds is written to a new saved game");
        OpenResult opened = openAndRead(path_);
        if (opened.state != OpenState::Ready || !adopt(std::move(opened.db))) {
            return Failure{opened.failure.code, "a new saved game cannot be made: " + opened.failure.message};
        }
        Changes everything;
        for (const auto& [key, value] : everything_) {
            everything.emplace(key, value);
        }
        return writeAll(everything, everyBoard_);
    }

    bool prepare(Statement& statement, const char* sql) {
        sqlite3_stmt* raw = nullptr;
        const int code = sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        statement.reset(raw);
        return code == SQLITE_OK;
    }

    // Steps a statement once and makes it ready for the next use; the result of the step.
    int runOnce(sqlite3_stmt* statement) {
        const int code = sqlite3_step(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return code;
    }

    // All the changes in one transaction; a failure rolls back whatever of it was written.
    std::optional<Failure> writeAll(const Changes& changes, const ScoreBoards& boards) {
        std::optional<Failure> failure = writeInTransaction(changes, boards);
        if (failure && sqlite3_get_autocommit(db_.get()) == 0) {
            runOnce(rollback_.get());
        }
        return failure;
    }

    // Steps a statement with its bindings made; nothing if it worked, else why not.
    std::optional<Failure> stepOnce(sqlite3_stmt* statement) {
        const int code = sqlite3_step(statement);
        // The message belongs to this step; reading it after the reset could lose it.
        std::optional<Failure> failure;
        if (code != SQLITE_DONE) {
            failure = failureOf(db_.get(), code);
        }
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return failure;
    }

    // Each changed board is written whole: its rows are cleared and its entries put back.
    std::optional<Failure> writeBoards(const ScoreBoards& boards) {
        for (const auto& [board, entries] : boards) {
            sqlite3_bind_text(clearBoard_.get(), 1, board.data(), static_cast<int>(board.size()),
                              SQLITE_STATIC);
            if (auto failure = stepOnce(clearBoard_.get())) {
                return failure;
            }
            for (const ScoreEntry& entry : entries) {
                sqlite3_stmt* insert = insertScore_.get();
                sqlite3_bind_text(insert, 1, board.data(), static_cast<int>(board.size()), SQLITE_STATIC);
                sqlite3_bind_int64(insert, 2, entry.score);
                sqlite3_bind_double(insert, 3, entry.timeMs);
                sqlite3_bind_int64(insert, 4, entry.sequence);
                if (auto failure = stepOnce(insert)) {
                    return failure;
                }
            }
        }
        return std::nullopt;
    }

    std::optional<Failure> writeInTransaction(const Changes& changes, const ScoreBoards& boards) {
        int code = runOnce(begin_.get());
        if (code != SQLITE_DONE) {
            return failureOf(db_.get(), code);
        }
        for (const auto& [key, value] : changes) {
            sqlite3_stmt* statement = value ? insert_.get() : delete_.get();
            std::string kind;
            std::string text;
            sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (value) {
                kind = kindOf(*value);
                text = encode(*value);
                sqlite3_bind_text(statement, 2, kind.data(), static_cast<int>(kind.size()), SQLITE_STATIC);
                sqlite3_bind_text(statement, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
            }
            if (auto failure = stepOnce(statement)) {
                return failure;
            }
        }
        if (auto failure = writeBoards(boards)) {
            return failure;
        }
        code = sqlite3_step(commit_.get());
        std::optional<Failure> failure;
        if (code != SQLITE_DONE) {
            failure = failureOf(db_.get(), code);
        }
        sqlite3_reset(commit_.get());
        return failure;
    }

    std::string path_;
    Database db_;
    Statement insert_;
    Statement delete_;
    Statement insertScore_;
    Statement clearBoard_;
    Statement begin_;
    Statement commit_;
    Statement rollback_;
    std::unique_ptr<Checkpointer> checkpointer_;
    int checkpointPages_ = 1;
    int checkpointNowPages_ = 2;
    bool failing_ = false;
    bool toBeMade_ = false; // a new saved game whose database the first write makes
    // Everything the store holds as of the last write, for a new database made after damage.
    std::map<std::string, StoreValue> everything_;
    ScoreBoards everyBoard_;
    // What earlier writes could not write, for the next.
    Changes unwritten_;
    ScoreBoards unwrittenBoards_;
    // The emptied nodes of the changes written, the writer's own until handBack...
    SpareChanges sparesWritten_;
    // ...and then, under the writer's lock, waiting for the store's next save to take them.
    SpareChanges sparesReturned_;
    std::atomic<bool> keepsChanges_ = false;
    std::vector<std::string> diagnostics_;
};

} // namespace

// The one thread that writes the stores of a provider. Saves wait in one queue and are written in the order
// they were handed over, each store's consecutive saves joined into one transaction while they wait; the
// game's thread only hands over the changes. What the writes report waits here until the game's thread logs
// it.
//
// Waking a sleeping thread costs the waking thread a system call and, with the other core idle, often tens of
// microseconds: too much for a save made in the middle of a frame, once per coin in the arena. So while the
// game saves often (a write within the last BUSY_SPELL) the writer looks at the queue by itself every
// LOOK_INTERVAL and a save only appends to it; after a quiet spell it sleeps until a save wakes it. A save
// thus waits at most LOOK_INTERVAL before its write begins. Waiting for writes (a flush, closing) always
// wakes it at once.
class StoreWriter {
public:
    static constexpr std::chrono::milliseconds LOOK_INTERVAL{4};
    static constexpr std::chrono::seconds BUSY_SPELL{2};

    StoreWriter() : thread_([this] { run(); }) {}
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;
    // Writes everything still queued before the thread ends.
    ~StoreWriter() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

    // Queues the changes of one save (leaving them empty); a save of the same store as the last one still
    // waiting joins it. Returns the number of the write that carries it. Under the same lock, so that a save
    // locks once, it gives the store the nodes of its written changes back into `spares` and, with
    // `reports`, what the writes have reported since the last look. Empty changes still make a write, which
    // retries what the store's earlier writes could not write. The store waits for its last write before it
    // goes, so the queue needs no share in it.
    std::uint64_t enqueue(StoreFile& file, Changes& changes, ScoreBoards boards, SpareChanges& spares,
                          std::vector<std::string>* reports) {
        std::uint64_t number = 0;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            if (reports != nullptr && !diagnostics_.empty()) {
                reports->swap(diagnostics_);
            }
            if (spares.empty()) {
                file.takeSpares(spares);
            }
            if (!queue_.empty() && queue_.back().file == &file) {
                Write& last = queue_.back();
                putOver(last.changes, changes, spares);
                putOver(last.boards, std::move(boards));
                return last.number;
            }
            number = ++queued_;
            queue_.push_back({&file, std::move(changes), std::move(boards), number});
            changes.clear(); // moved from: empty, as the caller expects
            if (!asleep_) {
                return number; // the writer looks at the queue by itself before long
            }
        }
        wake_.notify_one();
        return number;
    }

    bool written(std::uint64_t number) const {
        const std::lock_guard<std::mutex> lock(mutex_);
        return written_ >= number;
    }
    void waitFor(std::uint64_t number) {
        std::unique_lock<std::mutex> lock(mutex_);
        if (written_ >= number) {
            return;
        }
        wake_.notify_one(); // no waiting for the writer's next look
        done_.wait(lock, [&] { return written_ >= number; });
    }
    // Until everything queued so far is written.
    void waitForAll() { waitFor(queuedSoFar()); }

    std::vector<std::string> takeDiagnostics() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return std::exchange(diagnostics_, {});
    }

private:
    struct Write {
        StoreFile* file = nullptr;
        Changes changes;
        ScoreBoards boards;
        std::uint64_t number = 0;
    };

    std::uint64_t queuedSoFar() const {
        const std::lock_guard<std::mutex> lock(mutex_);
        return queued_;
    }

    void run() {
        std::unique_lock<std::mutex> lock(mutex_);
        // Long ago: the writer starts asleep.
        std::chrono::steady_clock::time_point lastWrite = std::chrono::steady_clock::now() - BUSY_SPELL;
        std::vector<Write> batch;
        while (true) {
            if (queue_.empty() && !stopping_) {
                if (std::chrono::steady_clock::now() - lastWrite < BUSY_SPELL) {
                    wake_.wait_for(lock, LOOK_INTERVAL);
                } else {
                    asleep_ = true;
                    wake_.wait(lock, [this] { return !queue_.empty() || stopping_; });
                    asleep_ = false;
                }
                continue;
            }
            if (queue_.empty()) {
                return; // stopping, with everything written
            }
            // Every write waiting is taken at once; the queue goes on in the storage of the last batch, so
            // that queueing a save allocates nothing once the game is under way.
            batch.swap(queue_);
            lock.unlock();
            for (Write& write : batch) {
                write.file->write(write.changes, std::move(write.boards));
                std::vector<std::string> reports = write.file->takeDiagnostics();
                lock.lock();
                for (std::string& report : reports) {
                    diagnostics_.push_back(std::move(report));
                }
                write.file->handBack();
                // From here on the game's thread may let the store go: it is not touched again.
                written_ = write.number;
                lastWrite = std::chrono::steady_clock::now();
                done_.notify_all();
                lock.unlock();
            }
            batch.clear();
            lock.lock();
        }
    }

    // What a save touches comes first and together, on as few cache lines as can be: the writer's thread
    // touches them too, and each line a save has to fetch from the writer's core costs it.
    alignas(64) mutable std::mutex mutex_;
    std::vector<Write> queue_; // in the order of the saves
    std::uint64_t queued_ = 0; // the number of the last write queued
    std::vector<std::string> diagnostics_;
    bool asleep_ = false; // sleeping until a save wakes it, rather than looking at the queue by itself
    bool stopping_ = false;
    std::uint64_t written_ = 0; // the number of the last write done
    std::condition_variable wake_;
    std::condition_variable done_;
    std::thread thread_; // last, so that it starts once everything it uses is made
};

namespace {

// A store kept in one SQLite database for as long as it lives. Reads and changes stay on the game's thread;
// each save hands the changes to the provider's writer, which writes them on its own thread. Closing the
// store writes everything saved.
class SqliteStore : public KeyValueStore {
public:
    SqliteStore(std::string path, Log& log, std::shared_ptr<StoreWriter> writer, FileStart start, Database db,
                std::map<std::string, StoreValue> values, ScoreBoards boards = {})
        : KeyValueStore(values, boards), log_(log), writer_(std::move(writer)),
          file_(std::make_unique<StoreFile>(std::move(path), start, std::move(db), std::move(values),
                                            std::move(boards))) {
        for (const std::string& report : file_->takeDiagnostics()) {
            log_.diagnostic(report);
        }
        if (start == FileStart::New) {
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
    std::shared_ptr<StoreWriter> writer_;
    std::unique_ptr<StoreFile> file_;
    std::uint64_t lastWrite_ = 0; // the number of the write that carries this store's last save
    bool closing_ = false;
};

} // namespace

SqliteStoreProvider::SqliteStoreProvider(std::string folder, Log& log)
    : folder_(std::move(folder)), log_(log), writer_(std::make_shared<StoreWriter>()) {}

SqliteStoreProvider::~SqliteStoreProvider() {
    waitForWrites();
}

void SqliteStoreProvider::waitForWrites() {
    writer_->waitForAll();
    for (const std::string& line : writer_->takeDiagnostics()) {
        log_.diagnostic(line);
    }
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
        return std::make_unique<SqliteStore>(path, log_, writer_, FileStart::Failing, nullptr,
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
        return std::make_unique<SqliteStore>(path, log_, writer_, FileStart::New, nullptr,
                                             std::map<std::string, StoreValue>{});
    }
    OpenResult opened = openAndRead(path);
    for (const std::string& key : opened.unreadableKeys) {
        log_.diagnostic("the saved game " + path + " holds an unreadable value under \"" + key +
                        "\"; it counts as missing");
    }
    for (const std::string& board : opened.unreadableScores) {
        log_.diagnostic("the saved game " + path + " holds an unreadable score on the board \"" + board +
                        "\"; it is left out");
    }
    switch (opened.state) {
    case OpenState::Ready:
        return std::make_unique<SqliteStore>(path, log_, writer_, FileStart::Open, std::move(opened.db),
                                             std::move(opened.values), std::move(opened.boards));
    case OpenState::ReadOnly:
        log_.diagnostic("the saved game " + path + " can be read but not written (" + opened.failure.message +
                        "); progress cannot be saved" + keepsTrying);
        return retrying(std::move(opened.values), std::move(opened.boards));
    case OpenState::Inaccessible:
        log_.diagnostic("cannot open the saved game " + path + ": " + opened.failure.message +
                        "; progress cannot be saved" + keepsTrying);
        return retrying({});
    case OpenState::Damaged:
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
    const std::string aside = unusedAsideName(path);
    std::string error;
    if (!existed || !moveAside(path, aside, error)) {
        log_.diagnostic("the saved game " + path + " cannot be read (" + opened.failure.message +
                        ") nor moved aside (" + (existed ? error : "it vanished") +
                        "); it is left as it is and this run's progress stays in memory");
        return std::make_unique<SqliteStore>(path, log_, writer_, FileStart::Failing, nullptr,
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
    opened = openAndRead(path);
    if (opened.state != OpenState::Ready) {
        log_.diagnostic("cannot open the saved game " + path + ": " + opened.failure.message +
                        "; progress cannot be saved" + keepsTrying);
        auto store = retrying({});
        putSalvage(*store);
        return store;
    }
    auto store = std::make_unique<SqliteStore>(path, log_, writer_, FileStart::Open, std::move(opened.db),
                                               std::map<std::string, StoreValue>{});
    putSalvage(*store);
    store->flush();
    return store;
}

} // namespace engine
