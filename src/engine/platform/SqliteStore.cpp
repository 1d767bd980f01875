#include "engine/platform/SqliteStore.h"

#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <system_error>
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

// An open database with its statements, or why it could not be opened and read.
struct OpenResult {
    Database db;
    std::map<std::string, StoreValue> values;
    std::vector<std::string> unreadableKeys;
    Failure failure;
};

std::optional<Failure> execute(sqlite3* db, const char* sql) {
    const int code = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (code != SQLITE_OK) {
        return failureOf(db, code);
    }
    return std::nullopt;
}

// The single text answer of a pragma such as "journal_mode" or "quick_check".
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

// Reads every row first and changes the file only once it has proved readable, so a database that turns
// out to be unreadable is moved aside exactly as it was found.
OpenResult openAndRead(const std::string& path) {
    OpenResult result;
    sqlite3* raw = nullptr;
    const int code = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Database db(raw);
    if (code != SQLITE_OK) {
        result.failure = failureOf(db.get(), code);
        return result;
    }
    sqlite3_extended_result_codes(db.get(), 0);
    sqlite3_busy_timeout(db.get(), BUSY_TIMEOUT_MS);
    std::string answer;
    if (auto failure = pragmaAnswer(db.get(), "PRAGMA quick_check", answer)) {
        result.failure = *failure;
        return result;
    }
    if (answer != "ok") {
        result.failure = {SQLITE_CORRUPT, "integrity check: " + answer};
        return result;
    }
    if (auto failure =
            pragmaAnswer(db.get(), "SELECT count(*) FROM sqlite_master WHERE name = 'entries'", answer)) {
        result.failure = *failure;
        return result;
    }
    if (answer != "0") {
        sqlite3_stmt* rawSelect = nullptr;
        int step =
            sqlite3_prepare_v2(db.get(), "SELECT key, kind, value FROM entries", -1, &rawSelect, nullptr);
        Statement select(rawSelect);
        if (step != SQLITE_OK) {
            result.failure = failureOf(db.get(), step);
            return result;
        }
        while ((step = sqlite3_step(select.get())) == SQLITE_ROW) {
            std::string key(columnText(select.get(), 0));
            std::optional<StoreValue> value =
                decode(columnText(select.get(), 1), columnText(select.get(), 2));
            if (value) {
                result.values.insert_or_assign(std::move(key), std::move(*value));
            } else {
                result.unreadableKeys.push_back(std::move(key));
            }
        }
        if (step != SQLITE_DONE) {
            result.failure = failureOf(db.get(), step);
            result.values.clear();
            result.unreadableKeys.clear();
            return result;
        }
    }
    if (auto failure = pragmaAnswer(db.get(), "PRAGMA journal_mode=WAL", answer)) {
        result.failure = *failure;
        return result;
    }
    for (const char* sql :
         {"PRAGMA synchronous=FULL", "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY, "
                                     "kind TEXT NOT NULL, value TEXT NOT NULL)"}) {
        if (auto failure = execute(db.get(), sql)) {
            result.failure = *failure;
            return result;
        }
    }
    result.db = std::move(db);
    return result;
}

// A store kept in one SQLite database for as long as it lives. Without a database (it could not be opened)
// it keeps everything in memory and every flush fails.
class SqliteStore : public KeyValueStore {
public:
    SqliteStore(std::string path, Log& log, Database db, std::map<std::string, StoreValue> values)
        : KeyValueStore(std::move(values)), path_(std::move(path)), log_(log), db_(std::move(db)) {
        if (db_ &&
            !(prepare(insert_, "INSERT OR REPLACE INTO entries (key, kind, value) VALUES (?1, ?2, ?3)") &&
              prepare(delete_, "DELETE FROM entries WHERE key = ?1") && prepare(begin_, "BEGIN IMMEDIATE") &&
              prepare(commit_, "COMMIT") && prepare(rollback_, "ROLLBACK"))) {
            log_.diagnostic("cannot prepare the saved game " + path_ + ": " + sqlite3_errmsg(db_.get()) +
                            "; this run's progress stays in memory");
            insert_.reset();
            delete_.reset();
            begin_.reset();
            commit_.reset();
            rollback_.reset();
            db_.reset();
            failing_ = true;
        }
    }
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;
    ~SqliteStore() override {
        // A last, silent try for changes that an earlier flush could not write: a store closed at the
        // program's exit may outlive its log.
        quiet_ = true;
        if (db_ && hasPendingChanges()) {
            flush();
        }
    }

protected:
    bool commit(const Changes& changes) override {
        if (!db_) {
            return false;
        }
        std::optional<Failure> failure = writeAll(changes);
        if (failure) {
            if (sqlite3_get_autocommit(db_.get()) == 0) {
                runOnce(rollback_.get());
            }
            if (!failing_ && !quiet_) {
                log_.diagnostic("cannot save the game to " + path_ + ": " + failure->message +
                                "; the changes stay in memory and are written with the next save");
                failing_ = true;
            }
            return false;
        }
        if (failing_ && !quiet_) {
            log_.diagnostic("saving the game to " + path_ +
                            " works again; every change kept in memory is written");
            failing_ = false;
        }
        return true;
    }

private:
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

    std::optional<Failure> writeAll(const Changes& changes) {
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
            code = sqlite3_step(statement);
            // The message belongs to this step; reading it after the reset could lose it.
            std::optional<Failure> failure;
            if (code != SQLITE_DONE) {
                failure = failureOf(db_.get(), code);
            }
            sqlite3_reset(statement);
            sqlite3_clear_bindings(statement);
            if (failure) {
                return failure;
            }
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
    Log& log_;
    Database db_;
    Statement insert_;
    Statement delete_;
    Statement begin_;
    Statement commit_;
    Statement rollback_;
    bool failing_ = false;
    bool quiet_ = false;
};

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

bool isBusy(int code) {
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

} // namespace

SqliteStoreProvider::SqliteStoreProvider(std::string folder, Log& log)
    : folder_(std::move(folder)), log_(log) {}

std::string SqliteStoreProvider::pathOf(const std::string& name) const {
    return (fs::path(folder_) / (name + ".sqlite")).string();
}

std::unique_ptr<KeyValueStore> SqliteStoreProvider::open(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos) {
        throw std::invalid_argument("a store name is a plain file name, not \"" + name + "\"");
    }
    const std::string path = pathOf(name);
    const auto memoryOnly = [&] {
        return std::make_unique<SqliteStore>(path, log_, nullptr, std::map<std::string, StoreValue>{});
    };

    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) {
        log_.diagnostic("cannot create the save folder " + folder_ + ": " + ec.message() +
                        "; this run's progress stays in memory");
        return memoryOnly();
    }
    const bool existed = fs::exists(fs::symlink_status(path, ec));
    OpenResult opened = openAndRead(path);
    if (!opened.db && existed && !isBusy(opened.failure.code)) {
        const std::string aside = unusedAsideName(path);
        std::string error;
        if (!moveAside(path, aside, error)) {
            log_.diagnostic("the saved game " + path + " cannot be read (" + opened.failure.message +
                            ") nor moved aside (" + error +
                            "); it is left as it is and this run's progress stays "
                            "in memory");
            return memoryOnly();
        }
        log_.diagnostic("the saved game " + path + " cannot be read (" + opened.failure.message +
                        "); it is kept as " + aside + " and a new saved game starts");
        opened = openAndRead(path);
    }
    if (!opened.db) {
        log_.diagnostic("cannot open the saved game " + path + ": " + opened.failure.message +
                        "; this run's progress stays in memory");
        return memoryOnly();
    }
    for (const std::string& key : opened.unreadableKeys) {
        log_.diagnostic("the saved game " + path + " holds an unreadable value under \"" + key +
                        "\"; it counts as missing");
    }
    return std::make_unique<SqliteStore>(path, log_, std::move(opened.db), std::move(opened.values));
}

} // namespace engine
