#include "engine/store/SqliteHandles.h"

namespace engine::sqlite {

namespace {

// Long enough to wait out another connection's short write, short enough not to stall a frame for long.
constexpr int BUSY_TIMEOUT_MS = 50;

} // namespace

Failure failureOf(sqlite3* db, int code) {
    return {code, db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code)};
}

std::string_view columnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (text == nullptr) {
        return {};
    }
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))};
}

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

} // namespace engine::sqlite
