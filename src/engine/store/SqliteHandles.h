#pragma once

#include <sqlite3.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The SQLite side of the saved game: its connections and statements, what went wrong with them, and the few
// calls every part of it makes.
namespace engine::sqlite {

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

Failure failureOf(sqlite3* db, int code);

// Failures that come from the disk, the file's permissions or another program rather than from what the file
// holds: such a file is never moved aside, it may work again later.
bool isAccessFault(int code);
bool isBusy(int code);
bool isCorruption(int code);

// Opens a connection with plain result codes and a short busy timeout; nothing (and the failure) when it
// cannot be opened.
Database openDatabase(const std::string& name, int flags, Failure& failure);

std::optional<Failure> execute(sqlite3* db, const char* sql);
// The first text answer of a pragma or query such as "journal_mode" or "integrity_check".
std::optional<Failure> pragmaAnswer(sqlite3* db, const char* sql, std::string& answer);
// The column's text in the statement's current row; valid until the statement steps on.
std::string_view columnText(sqlite3_stmt* statement, int column);

} // namespace engine::sqlite
