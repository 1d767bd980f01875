// The saved game with odd things where its scores table belongs: the input picks a schema (a table with
// missing, retyped or extra columns and constraints, triggers of every kind, rows of odd types, a view or an
// index in its place, names in any case, other objects that name it), then the store is opened, values and
// scores are saved, and the saved game is opened again. The values must come back, whatever the scores table
// was, and the scores too; and what the game wrote must open again as it is.
#include "engine/core/Log.h"
#include "engine/store/SqliteStore.h"

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A folder in memory where there is one, so that the full syncs of every save cost little.
fs::path workFolder() {
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    return base / ("tn-fuzz-scores-" + std::to_string(::getpid()));
}

// The input, read as a row of small choices; past its end every choice is the first.
class Choices {
public:
    Choices(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::size_t pick(std::size_t among) { return at_ < size_ ? data_[at_++] % among : 0; }
    template <typename T, std::size_t N> const T& pick(const T (&options)[N]) { return options[pick(N)]; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

const char* const NAMES[] = {"scores", "SCORES", "Scores", "\"scores\"", "[sCoReS]", "`scores`"};
const char* const COLUMN_TYPES[] = {"", "TEXT", "INTEGER", "REAL", "BLOB", "NUMERIC", "ANY"};
const char* const COLUMN_CONSTRAINTS[] = {
    "",           " NOT NULL",       " UNIQUE",     " CHECK (typeof(%) = 'integer')", " CHECK (% < 100)",
    " DEFAULT 0", " COLLATE NOCASE", " PRIMARY KEY"};
const char* const EXTRA_COLUMNS[] = {"player TEXT NOT NULL",
                                     "player TEXT NOT NULL DEFAULT 'me'",
                                     "note",
                                     "rank INTEGER UNIQUE",
                                     "tag TEXT CHECK (tag IS NOT NULL)",
                                     "twice INTEGER GENERATED ALWAYS AS (2 * score) VIRTUAL",
                                     "owner TEXT REFERENCES entries (key)"};
const char* const TABLE_ENDINGS[] = {"", ", UNIQUE (board, score)", ", PRIMARY KEY (board)",
                                     ", UNIQUE (sequence)"};
const char* const ROW_VALUES[] = {"'distance'", "'damage'", "5",       "-1",   "1.5",
                                  "1e300",      "'many'",   "X'00FF'", "NULL", "9223372036854775807"};
const char* const TRIGGER_TIMES[] = {"BEFORE", "AFTER"};
const char* const TRIGGER_EVENTS[] = {"INSERT", "DELETE", "UPDATE"};
const char* const TRIGGER_WHENS[] = {"", " WHEN 1", " WHEN 0"};
const char* const TRIGGER_BODIES[] = {"SELECT RAISE(ABORT, 'refused');",
                                      "SELECT RAISE(FAIL, 'refused');",
                                      "SELECT RAISE(ROLLBACK, 'refused');",
                                      "SELECT RAISE(IGNORE);",
                                      "DELETE FROM entries;",
                                      "UPDATE entries SET value = '0';",
                                      "SELECT 1;"};
const char* const VIEWS[] = {
    "SELECT 'distance' AS board, 5 AS score, 1.0 AS time, 1 AS sequence",
    "SELECT key AS board, 1 AS score, 2 AS time, 3 AS sequence FROM entries",
    "SELECT key FROM entries",
};
const char* const NEIGHBOURS[] = {
    "",
    "CREATE TABLE scores_unreadable_1 (x)",
    "CREATE VIEW top AS SELECT * FROM scores",
    "CREATE INDEX scores_board ON scores (board)",
    "CREATE TRIGGER echo AFTER INSERT ON entries BEGIN SELECT 1; END",
    // A view left pointing at a table that is gone: the schema no longer parses whole, so no table of it can
    // be renamed.
    "CREATE TABLE gone (x); CREATE VIEW broken AS SELECT * FROM gone; DROP TABLE gone",
};

// Each statement on its own; one that SQLite refuses (a choice that does not fit another) is left out.
void runEach(sqlite3* db, const std::vector<std::string>& statements) {
    for (const std::string& sql : statements) {
        sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    }
}

std::string withColumn(std::string constraint, const std::string& column) {
    for (std::size_t at = constraint.find('%'); at != std::string::npos; at = constraint.find('%')) {
        constraint.replace(at, 1, column);
    }
    return constraint;
}

// The schema the input picks, in a new database at the path, beside the values' table with two values.
void buildSavedGame(const std::string& path, Choices& choices) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    std::vector<std::string> sql = {
        "CREATE TABLE entries (key TEXT PRIMARY KEY, kind TEXT NOT NULL, value TEXT NOT NULL)",
        "INSERT INTO entries VALUES ('gold', 'number', '9'), ('heroSkin_Id', 'text', 'HERO_ID_IMP')"};
    const std::string name = choices.pick(NAMES);
    switch (choices.pick(4)) {
    case 0:
        break; // no scores table: an older saved game
    case 1: {
        std::string columns;
        std::vector<std::string> present;
        // Each choice is read on a line of its own, so that the input's bytes are read in a fixed order.
        for (const char* column : {"board", "score", "time", "sequence"}) {
            if (choices.pick(5) == 0) {
                continue; // left out
            }
            const std::string type = choices.pick(COLUMN_TYPES);
            const std::string constraint = withColumn(choices.pick(COLUMN_CONSTRAINTS), column);
            columns += std::string(columns.empty() ? "" : ", ") + column + " " + type + constraint;
            present.push_back(column);
        }
        for (std::size_t extra = choices.pick(3); extra > 0; --extra) {
            columns += std::string(columns.empty() ? "" : ", ") + choices.pick(EXTRA_COLUMNS);
        }
        if (columns.empty()) {
            columns = "board";
        }
        const std::string ending = choices.pick(TABLE_ENDINGS);
        const bool withoutRowid = choices.pick(4) == 3;
        sql.push_back("CREATE TABLE " + name + " (" + columns + ending + ")" +
                      (withoutRowid ? " WITHOUT ROWID" : ""));
        for (std::size_t rows = choices.pick(4); rows > 0 && !present.empty(); --rows) {
            std::string names, values;
            for (const std::string& column : present) {
                const std::string value = choices.pick(ROW_VALUES);
                names += (names.empty() ? "" : ", ") + column;
                values += (values.empty() ? "" : ", ") + value;
            }
            sql.push_back("INSERT INTO " + name + " (" + names + ") VALUES (" + values + ")");
        }
        for (std::size_t triggers = choices.pick(3); triggers > 0; --triggers) {
            const std::string event = choices.pick(TRIGGER_EVENTS);
            const std::string time = choices.pick(TRIGGER_TIMES);
            const std::string when = choices.pick(TRIGGER_WHENS);
            const std::string body = choices.pick(TRIGGER_BODIES);
            sql.push_back("CREATE TRIGGER t" + std::to_string(triggers) + " " + time + " " + event + " ON " +
                          name + when + " BEGIN " + body + " END");
        }
        break;
    }
    case 2:
        sql.push_back("CREATE VIEW " + name + " AS " + choices.pick(VIEWS));
        if (choices.pick(2) == 1) {
            const std::string body = choices.pick(TRIGGER_BODIES);
            sql.push_back("CREATE TRIGGER through INSTEAD OF INSERT ON " + name + " BEGIN " + body + " END");
        }
        break;
    default: {
        const bool unique = choices.pick(2) == 1;
        sql.push_back(std::string("CREATE ") + (unique ? "UNIQUE " : "") + "INDEX " + name +
                      " ON entries (kind)");
        break;
    }
    }
    sql.push_back(choices.pick(NEIGHBOURS));
    runEach(db, sql);
    if (std::getenv("TN_FUZZ_SHOW_SCHEMA") != nullptr) {
        // For a look at what an input builds: the schema as it came out.
        sqlite3_exec(
            db, "SELECT sql FROM sqlite_master",
            [](void*, int, char** row, char**) {
                std::fprintf(stderr, "schema: %s\n", row[0] != nullptr ? row[0] : "");
                return 0;
            },
            nullptr, nullptr);
    }
    sqlite3_close(db);
}

bool holdsValue(const engine::KeyValueStore& store, const std::string& key, const engine::StoreValue& value) {
    const std::optional<engine::StoreValue> held = store.get(key);
    return held && *held == value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path folder = workFolder();
    fs::remove_all(folder);
    fs::create_directories(folder);
    Choices choices(data, size);
    engine::Log log;
    engine::SqliteStoreProvider provider(folder.string(), log);
    buildSavedGame(provider.pathOf("AppData"), choices);
    {
        auto store = provider.open("AppData");
        // The values are read whatever stands where the scores belong.
        if (!holdsValue(*store, "gold", 9) || !holdsValue(*store, "heroSkin_Id", "HERO_ID_IMP")) {
            std::abort();
        }
        store->set("gold", 10);
        store->addScore("distance", 500, 2, 10);
        store->addScore("damage", 7, 3, 10);
        store->set("fuzzProbe", 42);
        // Whatever the scores table was, it is moved aside where it cannot be used: everything is written.
        if (!store->flush()) {
            std::abort();
        }
    }
    // What the game wrote opens as it is: nothing more is moved aside.
    const auto filesAside = [&] {
        int aside = 0;
        for (const auto& entry : fs::directory_iterator(folder)) {
            aside += entry.path().filename().string().starts_with("AppData.sqlite.unreadable-") ? 1 : 0;
        }
        return aside;
    };
    const int asideBefore = filesAside();
    engine::SqliteStoreProvider reopened(folder.string(), log);
    auto store = reopened.open("AppData");
    if (filesAside() != asideBefore) {
        std::abort();
    }
    if (!holdsValue(*store, "gold", 10) || !holdsValue(*store, "fuzzProbe", 42) ||
        !holdsValue(*store, "heroSkin_Id", "HERO_ID_IMP")) {
        std::abort();
    }
    const auto holdsScore = [&](const std::string& board, std::int64_t score, double time) {
        for (const engine::ScoreEntry& entry : store->scores(board)) {
            if (entry.score == score && entry.timeMs == time) {
                return true;
            }
        }
        return false;
    };
    if (!holdsScore("distance", 500, 2) || !holdsScore("damage", 7, 3)) {
        std::abort();
    }
    return 0;
}
