#include "engine/store/SqliteFileOpening.h"

#include "engine/store/SqliteCheckpointer.h"

#include <cctype>
#include <chrono>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace engine::sqlite {

namespace {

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
        std::optional<StoreValue> value =
            StoreValue::fromStored(columnText(select.get(), 1), columnText(select.get(), 2));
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

// SQLite keeps a database's journal beside it under these endings; they move with it.
constexpr const char* COMPANION_ENDINGS[] = {"-wal", "-shm", "-journal"};

} // namespace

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

} // namespace engine::sqlite
