#include "engine/store/SqliteFileOpening.h"

#include "engine/store/SqliteCheckpointer.h"
#include "engine/store/SqliteScoresTable.h"

#include <cctype>
#include <chrono>
#include <filesystem>
#include <optional>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace engine::sqlite {

namespace {

// Reads every score row, when the file has the table (named in any case, as SQLite finds it). Nothing if that
// worked, or if what stands in the table's place cannot be read (that is noted in `scoresFault`, and the
// values are read all the same); else why not, the rows read before the fault kept.
std::optional<Failure> readScores(sqlite3* db, OpenResult& result) {
    std::string type;
    if (auto failure = scoresObjectType(db, type)) {
        return failure;
    }
    if (type != "table") {
        if (!type.empty()) {
            result.scoresFault = "it is " + std::string(type == "index" ? "an " : "a ") + type;
        }
        return std::nullopt;
    }
    sqlite3_stmt* raw = nullptr;
    int step = sqlite3_prepare_v2(db, "SELECT board, score, time, sequence FROM scores", -1, &raw, nullptr);
    Statement select(raw);
    if (step != SQLITE_OK) {
        const Failure failure = failureOf(db, step);
        if (isAccessFault(failure.code) || isCorruption(failure.code)) {
            return failure;
        }
        result.scoresFault = "it cannot be read: " + failure.message;
        return std::nullopt;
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
        const Failure failure = failureOf(db, step);
        if (isAccessFault(failure.code) || isCorruption(failure.code)) {
            return failure;
        }
        result.scoresFault = "it cannot be read: " + failure.message;
    }
    return std::nullopt;
}

// What stands at the path when it is not a file (followed through links), for a diagnostic; nothing for a
// file or nothing at all.
std::optional<std::string> notAFile(const std::string& path) {
    std::error_code ec;
    const fs::file_status found = fs::status(path, ec);
    if (!fs::exists(found) || fs::is_regular_file(found)) {
        return std::nullopt;
    }
    return fs::is_directory(found) ? "it is a folder, not a file" : "it is not a file";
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

// Makes sure the scores table can be written: made where there is none, and where what stands in its place
// cannot be used, moved aside with the rows read of it going into a new one, all in one transaction. A
// database too busy or full to do it now is left as it is: the writes find the table then.
std::optional<Failure> setUpScores(sqlite3* db, const std::string& path, OpenResult& result) {
    std::string type;
    if (auto failure = scoresObjectType(db, type)) {
        return failure;
    }
    if (type.empty()) {
        return execute(db, CREATE_SCORES_TABLE);
    }
    const std::optional<std::string> why = result.scoresFault ? result.scoresFault : whyScoresUnusable(db);
    if (!why) {
        return std::nullopt;
    }
    if (auto failure = execute(db, "BEGIN IMMEDIATE")) {
        return isAccessFault(failure->code) ? std::nullopt : failure;
    }
    ScoresAside aside = moveScoresAside(db);
    if (!aside.failure) {
        aside.failure = insertBoards(db, result.boards);
    }
    if (!aside.failure) {
        aside.failure = execute(db, "COMMIT");
    }
    if (aside.failure) {
        if (sqlite3_get_autocommit(db) == 0) {
            execute(db, "ROLLBACK");
        }
        if (!isAccessFault(aside.failure->code)) {
            result.reports.push_back(scoresNotMovedReport(path, *why, *aside.failure));
        }
        return std::nullopt;
    }
    result.reports.push_back(scoresMovedAsideReport(path, *why, aside.keptAs));
    return std::nullopt;
}

// Makes a database that was read ready for writing: the write-ahead journal, full syncs, the journal's size
// limit and the tables. A failure here never makes the values read unreadable.
std::optional<Failure> setUpForWriting(sqlite3* db, const std::string& path, OpenResult& result) {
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
                            "value TEXT NOT NULL)"}) {
        if (auto failure = execute(db, sql)) {
            return failure;
        }
    }
    return setUpScores(db, path, result);
}

// SQLite keeps a database's journal beside it under these endings; they move with it.
constexpr const char* COMPANION_ENDINGS[] = {"-wal", "-shm", "-journal"};

} // namespace

OpenResult openAndRead(const std::string& path) {
    OpenResult result;
    if (std::optional<std::string> what = notAFile(path)) {
        result.state = OpenState::Damaged;
        result.failure = {SQLITE_CANTOPEN, *what};
        return result;
    }
    for (const char* ending : COMPANION_ENDINGS) {
        const std::string journal = path + ending;
        if (std::optional<std::string> what = notAFile(journal)) {
            const std::string aside = unusedAsideName(journal);
            std::error_code ec;
            fs::rename(journal, aside, ec);
            result.reports.push_back(
                "the saved game's journal " + journal + " cannot be read (" + *what + ")" +
                (ec ? " nor moved aside (" + ec.message() + ")" : "; it is kept as " + aside));
        }
    }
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
    if (auto failure = setUpForWriting(db.get(), path, result)) {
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
