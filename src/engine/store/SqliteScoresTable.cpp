#include "engine/store/SqliteScoresTable.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace engine::sqlite {

const char* const CREATE_SCORES_TABLE =
    "CREATE TABLE IF NOT EXISTS scores (board TEXT NOT NULL, score INTEGER NOT NULL, time REAL NOT NULL, "
    "sequence INTEGER NOT NULL)";

namespace {

// The row a probe writes and reads back: a score and a sequence beyond what a double holds exactly, and a
// time with a fraction, so that a column that turns them into text or reals shows it.
constexpr const char* PROBE_BOARD = "scores table probe";
constexpr std::int64_t PROBE_SCORE = 9007199254740993; // 2^53 + 1
constexpr double PROBE_TIME = 1.5;
constexpr std::int64_t PROBE_SEQUENCE = 4611686018427387905; // 2^62 + 1

// The first row of a query, its columns as texts (NULL as empty), in `row`; no row leaves it empty.
std::optional<Failure> firstRow(sqlite3* db, const std::string& sql,
                                std::optional<std::vector<std::string>>& row) {
    row.reset();
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr);
    Statement statement(raw);
    if (code != SQLITE_OK) {
        return failureOf(db, code);
    }
    code = sqlite3_step(statement.get());
    if (code == SQLITE_ROW) {
        row.emplace();
        for (int c = 0; c < sqlite3_column_count(statement.get()); ++c) {
            row->emplace_back(columnText(statement.get(), c));
        }
        return std::nullopt;
    }
    if (code != SQLITE_DONE) {
        return failureOf(db, code);
    }
    return std::nullopt;
}

// Writes the probe's row and reads it back: nothing when it came back as written, else why not. A failure of
// the disk or of access (busy, full) tells nothing about the table: `accessFault` says so.
std::optional<std::string> probeRow(sqlite3* db, bool& accessFault) {
    accessFault = false;
    const auto failed = [&](int code) -> std::optional<std::string> {
        const Failure failure = failureOf(db, code);
        accessFault = isAccessFault(failure.code);
        return "it cannot be written: " + failure.message;
    };
    sqlite3_stmt* raw = nullptr;
    int code = sqlite3_prepare_v2(db, "DELETE FROM scores WHERE board = ?1", -1, &raw, nullptr);
    Statement clear(raw);
    if (code != SQLITE_OK) {
        return failed(code);
    }
    sqlite3_bind_text(clear.get(), 1, PROBE_BOARD, -1, SQLITE_STATIC);
    if ((code = sqlite3_step(clear.get())) != SQLITE_DONE) {
        return failed(code);
    }
    raw = nullptr;
    code = sqlite3_prepare_v2(db, "INSERT INTO scores (board, score, time, sequence) VALUES (?1, ?2, ?3, ?4)",
                              -1, &raw, nullptr);
    Statement insert(raw);
    if (code != SQLITE_OK) {
        return failed(code);
    }
    sqlite3_bind_text(insert.get(), 1, PROBE_BOARD, -1, SQLITE_STATIC);
    sqlite3_bind_int64(insert.get(), 2, PROBE_SCORE);
    sqlite3_bind_double(insert.get(), 3, PROBE_TIME);
    sqlite3_bind_int64(insert.get(), 4, PROBE_SEQUENCE);
    if ((code = sqlite3_step(insert.get())) != SQLITE_DONE) {
        return failed(code);
    }
    raw = nullptr;
    code = sqlite3_prepare_v2(db, "SELECT board, score, time, sequence FROM scores WHERE board = ?1", -1,
                              &raw, nullptr);
    Statement select(raw);
    if (code != SQLITE_OK) {
        return failed(code);
    }
    sqlite3_bind_text(select.get(), 1, PROBE_BOARD, -1, SQLITE_STATIC);
    int rows = 0;
    bool same = true;
    while ((code = sqlite3_step(select.get())) == SQLITE_ROW) {
        ++rows;
        sqlite3_stmt* s = select.get();
        same = same && sqlite3_column_type(s, 0) == SQLITE_TEXT &&
               sqlite3_column_type(s, 1) == SQLITE_INTEGER && sqlite3_column_int64(s, 1) == PROBE_SCORE &&
               sqlite3_column_type(s, 2) == SQLITE_FLOAT && sqlite3_column_double(s, 2) == PROBE_TIME &&
               sqlite3_column_type(s, 3) == SQLITE_INTEGER && sqlite3_column_int64(s, 3) == PROBE_SEQUENCE;
    }
    if (code != SQLITE_DONE) {
        return failed(code);
    }
    if (rows != 1 || !same) {
        return "it does not give back what is written";
    }
    // The check every start makes of the whole file must pass with the row in it too, or the next start
    // would take the whole saved game for damaged (SQLite 3.40 finds NULLs in a WITHOUT ROWID table's untyped
    // NOT NULL columns that hold none).
    std::string answer;
    if (auto failure = pragmaAnswer(db, "PRAGMA integrity_check(scores)", answer)) {
        accessFault = isAccessFault(failure->code);
        return "it cannot be checked: " + failure->message;
    }
    if (answer != "ok") {
        return "it does not pass the check with a row written: " + answer;
    }
    return std::nullopt;
}

// Runs the statements one after another inside a savepoint: all of them, or (rolled back) none.
std::optional<Failure> allOrNone(sqlite3* db, const std::vector<std::string>& statements) {
    if (auto failure = execute(db, "SAVEPOINT scores_aside")) {
        return failure;
    }
    for (const std::string& sql : statements) {
        if (auto failure = execute(db, sql.c_str())) {
            if (sqlite3_get_autocommit(db) == 0) {
                execute(db, "ROLLBACK TO scores_aside");
                execute(db, "RELEASE scores_aside");
            }
            return failure;
        }
    }
    return execute(db, "RELEASE scores_aside");
}

} // namespace

std::optional<Failure> scoresObjectType(sqlite3* db, std::string& type) {
    std::optional<std::vector<std::string>> row;
    if (auto failure =
            firstRow(db,
                     "SELECT type FROM sqlite_master WHERE name = 'scores' COLLATE NOCASE AND type IN "
                     "('table', 'view', 'index')",
                     row)) {
        return failure;
    }
    type = row ? row->at(0) : std::string();
    return std::nullopt;
}

std::optional<std::string> whyScoresUnusable(sqlite3* db) {
    if (sqlite3_get_autocommit(db) == 0) {
        return std::nullopt; // the probe's savepoint must begin a transaction of its own
    }
    std::string type;
    if (scoresObjectType(db, type) || type.empty()) {
        return std::nullopt;
    }
    if (type != "table") {
        return "it is " + std::string(type == "index" ? "an " : "a ") + type;
    }
    std::optional<std::vector<std::string>> trigger;
    if (!firstRow(
            db,
            "SELECT name FROM sqlite_master WHERE type = 'trigger' AND tbl_name = 'scores' COLLATE NOCASE",
            trigger) &&
        trigger) {
        return "it has a trigger, " + trigger->at(0);
    }
    sqlite3_stmt* raw = nullptr;
    const int code =
        sqlite3_prepare_v2(db, "SELECT board, score, time, sequence FROM scores", -1, &raw, nullptr);
    Statement select(raw);
    if (code != SQLITE_OK) {
        const Failure failure = failureOf(db, code);
        if (isAccessFault(failure.code)) {
            return std::nullopt;
        }
        return "it cannot be read: " + failure.message;
    }
    select.reset();
    if (execute(db, "SAVEPOINT scores_probe")) {
        return std::nullopt;
    }
    bool accessFault = false;
    std::optional<std::string> refused = probeRow(db, accessFault);
    // The savepoint began the transaction: rolling it all back leaves nothing to commit (committing even an
    // empty write can fail on a full disk, and would leave the transaction open).
    if (sqlite3_get_autocommit(db) == 0) {
        execute(db, "ROLLBACK");
    }
    if (accessFault) {
        return std::nullopt;
    }
    return refused;
}

ScoresAside moveScoresAside(sqlite3* db) {
    ScoresAside result;
    std::string type;
    if (auto failure = scoresObjectType(db, type)) {
        result.failure = failure;
        return result;
    }
    if (type.empty()) {
        result.failure = allOrNone(db, {CREATE_SCORES_TABLE});
        return result; // nothing to keep: the table is only made
    }
    for (int n = 1;; ++n) {
        const std::string name = "scores_unreadable_" + std::to_string(n);
        std::optional<std::vector<std::string>> taken;
        if (auto failure = firstRow(
                db, "SELECT 1 FROM sqlite_master WHERE name = '" + name + "' COLLATE NOCASE", taken)) {
            result.failure = failure;
            return result;
        }
        if (!taken) {
            result.keptAs = name;
            break;
        }
    }
    const std::string keptAs = "\"" + result.keptAs + "\"";
    std::optional<Failure> failure;
    if (type == "table") {
        // A rename keeps the table as it is, but fails where another part of the schema no longer parses;
        // a copy then keeps its rows.
        failure = allOrNone(db, {"ALTER TABLE scores RENAME TO " + keptAs, CREATE_SCORES_TABLE});
        if (failure) {
            failure = allOrNone(db, {"CREATE TABLE " + keptAs + " AS SELECT * FROM scores",
                                     "DROP TABLE scores", CREATE_SCORES_TABLE});
        }
    } else {
        // A view or an index.
        failure =
            allOrNone(db, {"CREATE TABLE " + keptAs +
                               " AS SELECT type, sql FROM sqlite_master WHERE name = 'scores' COLLATE NOCASE "
                               "AND type = '" +
                               type + "'",
                           (type == "view" ? "DROP VIEW scores" : "DROP INDEX scores"), CREATE_SCORES_TABLE});
    }
    result.failure = std::move(failure);
    return result;
}

std::string scoresMovedAsideReport(const std::string& path, const std::string& why,
                                   const std::string& keptAs) {
    return "the saved game " + path + " has a scores table that cannot be used (" + why +
           "); it is kept as " + keptAs + " and the scores go into a new one";
}

std::string scoresNotMovedReport(const std::string& path, const std::string& why, const Failure& failure) {
    return "the saved game " + path + " has a scores table that cannot be used (" + why +
           ") nor moved aside (" + failure.message +
           "); the scores stay in memory and every save tries again";
}

std::optional<Failure> insertBoards(sqlite3* db, const ScoreBoards& boards) {
    sqlite3_stmt* raw = nullptr;
    const int code = sqlite3_prepare_v2(
        db, "INSERT INTO scores (board, score, time, sequence) VALUES (?1, ?2, ?3, ?4)", -1, &raw, nullptr);
    Statement insert(raw);
    if (code != SQLITE_OK) {
        return failureOf(db, code);
    }
    for (const auto& [board, entries] : boards) {
        for (const ScoreEntry& entry : entries) {
            sqlite3_bind_text(insert.get(), 1, board.data(), static_cast<int>(board.size()), SQLITE_STATIC);
            sqlite3_bind_int64(insert.get(), 2, entry.score);
            sqlite3_bind_double(insert.get(), 3, entry.timeMs);
            sqlite3_bind_int64(insert.get(), 4, entry.sequence);
            const int step = sqlite3_step(insert.get());
            std::optional<Failure> failure;
            if (step != SQLITE_DONE) {
                failure = failureOf(db, step);
            }
            sqlite3_reset(insert.get());
            if (failure) {
                return failure;
            }
        }
    }
    return std::nullopt;
}

} // namespace engine::sqlite
