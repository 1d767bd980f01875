// The leaderboards' table beside the saved values: whatever stands in its place, the values are saved.
#include "engine/store/SqliteStore.h"
#include "support/RawDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using engine::StoreValue;
using testsupport::RawDatabase;

namespace {

class ScoresTable : public ::testing::Test {
protected:
    ScoresTable() {
        fs::remove_all(root);
        fs::create_directories(root);
        log.setKeepLines(true);
    }
    ~ScoresTable() override { fs::remove_all(root); }

    std::vector<std::string> diagnostics() const {
        std::vector<std::string> result;
        for (const std::string& line : log.lines()) {
            if (line.find("diagnostic") != std::string::npos) {
                result.push_back(line);
            }
        }
        return result;
    }

    // A board's entries as "score@time" texts, best first.
    static std::vector<std::string> boardTexts(const engine::KeyValueStore& store, const std::string& board) {
        std::vector<std::string> texts;
        for (const engine::ScoreEntry& entry : store.scores(board)) {
            std::ostringstream text;
            text << entry.score << "@" << entry.timeMs;
            texts.push_back(text.str());
        }
        return texts;
    }

    // A saved game as an older build or another program left it: its values table with 9 coins, and the
    // schema given in the place of the scores table.
    void makeSavedGame(const std::string& scoresSchema) {
        RawDatabase raw(path);
        raw.exec("CREATE TABLE entries (key TEXT PRIMARY KEY, kind TEXT NOT NULL, value TEXT NOT NULL)");
        raw.exec("INSERT INTO entries VALUES ('gold', 'number', '9')");
        raw.exec(scoresSchema);
    }

    // The names of the schema's tables, views and indexes, but the values table's own index.
    std::vector<std::string> schema() {
        return RawDatabase(path).rows(
            "SELECT type || ' ' || name FROM sqlite_master WHERE name NOT LIKE "
            "'sqlite_autoindex%' AND type IN ('table', 'view', 'index') ORDER BY name");
    }

    fs::path root =
        fs::temp_directory_path() / ("tn-scores-" + std::to_string(::getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    engine::Log log;
    engine::SqliteStoreProvider provider{root.string(), log};
    std::string path = provider.pathOf("AppData");
};

constexpr const char* GOOD_COLUMNS = "board TEXT NOT NULL, score INTEGER NOT NULL, time REAL NOT NULL, "
                                     "sequence INTEGER NOT NULL";

TEST_F(ScoresTable, AScoresTableThatCannotBeUsedIsMovedAsideAndTheValuesAndScoresAreSavedBesideIt) {
    struct Case {
        const char* what;
        std::string schema;
        // What was kept aside: the old table's rows, or the definition of what stood in its place.
        std::string keptAside;
        std::string keptRows;
    };
    const std::string goodTable = std::string("CREATE TABLE scores (") + GOOD_COLUMNS + "); " +
                                  "INSERT INTO scores VALUES ('distance', 21, 100, 1); ";
    const std::vector<Case> cases = {
        {"an aborting trigger",
         goodTable +
             "CREATE TRIGGER refuse BEFORE INSERT ON scores BEGIN SELECT RAISE(ABORT, 'refused'); END",
         "SELECT board, score FROM scores_unreadable_1", "distance|21"},
        {"a trigger that takes the whole transaction back, for high scores only",
         goodTable + "CREATE TRIGGER refuse BEFORE INSERT ON scores WHEN NEW.score > 100 "
                     "BEGIN SELECT RAISE(ROLLBACK, 'refused'); END",
         "SELECT board, score FROM scores_unreadable_1", "distance|21"},
        {"an extra NOT NULL column",
         std::string("CREATE TABLE scores (") + GOOD_COLUMNS +
             ", player TEXT NOT NULL); INSERT INTO scores VALUES ('distance', 21, 100, 1, 'me')",
         "SELECT board, player FROM scores_unreadable_1", "distance|me"},
        {"a score column that keeps text",
         "CREATE TABLE scores (board TEXT, score TEXT, time REAL, sequence INTEGER)",
         "SELECT count(*) FROM scores_unreadable_1", "0"},
        {"a missing column",
         "CREATE TABLE scores (board TEXT, score INTEGER, time REAL); "
         "INSERT INTO scores VALUES ('distance', 21, 100)",
         "SELECT board, score FROM scores_unreadable_1", "distance|21"},
        {"a view named scores",
         "CREATE VIEW scores AS SELECT 'distance' AS board, 5 AS score, 1.0 AS time, 1 AS sequence",
         "SELECT type FROM scores_unreadable_1", "view"},
        {"an index named scores", "CREATE INDEX scores ON entries (kind)",
         "SELECT type, sql FROM scores_unreadable_1", "index|CREATE INDEX scores ON entries (kind)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(root);
        fs::create_directories(root);
        makeSavedGame(c.schema);
        const std::size_t seen = diagnostics().size();
        {
            auto store = provider.open("AppData");
            EXPECT_EQ(store->get("gold"), StoreValue(9));
            ASSERT_EQ(diagnostics().size(), seen + 1);
            const std::string line = diagnostics().back();
            EXPECT_NE(line.find("the saved game " + path + " has a scores table that cannot be used ("),
                      std::string::npos)
                << line;
            EXPECT_NE(line.find("); it is kept as scores_unreadable_1 and the scores go into a new one"),
                      std::string::npos)
                << line;
            store->set("gold", 10);
            store->addScore("distance", 500, 2, 10);
            EXPECT_TRUE(store->flush());
        }
        auto store = provider.open("AppData");
        EXPECT_EQ(store->get("gold"), StoreValue(10));
        EXPECT_EQ(boardTexts(*store, "distance").front(), "500@2");
        EXPECT_EQ(diagnostics().size(), seen + 1);
        EXPECT_EQ(RawDatabase(path).rows(c.keptAside), std::vector<std::string>{c.keptRows});
        EXPECT_EQ(RawDatabase(path).rows("SELECT type FROM sqlite_master WHERE name = 'scores'"),
                  std::vector<std::string>{"table"});
    }
}

// A table that goes bad while the game runs (another program adds a trigger) is found by the save that it
// refuses: the values of that save are written all the same, and every board goes into a new table.
TEST_F(ScoresTable, AScoresTableThatGoesBadWhileTheGameRunsIsMovedAsideByTheSaveItRefuses) {
    for (const char* resolution : {"ABORT", "ROLLBACK", "FAIL"}) {
        SCOPED_TRACE(resolution);
        fs::remove_all(root);
        const std::size_t seen = diagnostics().size();
        auto store = provider.open("AppData");
        store->set("gold", 1);
        store->addScore("distance", 10, 1, 10);
        store->addScore("damage", 70, 1, 10);
        ASSERT_TRUE(store->flush());
        RawDatabase(path).exec(
            std::string("CREATE TRIGGER refuse BEFORE INSERT ON scores BEGIN SELECT RAISE(") + resolution +
            ", 'refused'); END");
        store->set("gold", 2);
        store->addScore("distance", 20, 2, 10);
        EXPECT_TRUE(store->flush());
        ASSERT_EQ(diagnostics().size(), seen + 1);
        EXPECT_NE(diagnostics().back().find("has a scores table that cannot be used (refused); it is kept as "
                                            "scores_unreadable_1"),
                  std::string::npos)
            << diagnostics().back();
        store->set("gold", 3);
        EXPECT_TRUE(store->flush());
        store.reset();
        store = provider.open("AppData");
        EXPECT_EQ(store->get("gold"), StoreValue(3));
        EXPECT_EQ(boardTexts(*store, "distance"), (std::vector<std::string>{"20@2", "10@1"}));
        EXPECT_EQ(boardTexts(*store, "damage"), std::vector<std::string>{"70@1"});
        EXPECT_EQ(diagnostics().size(), seen + 1);
    }
}

// SQLite compares names without regard to case: a table SCORES is the scores table, read and written as it
// is.
TEST_F(ScoresTable, ATableNamedInAnotherCaseIsTheScoresTableItself) {
    makeSavedGame(std::string("CREATE TABLE SCORES (") + GOOD_COLUMNS +
                  "); INSERT INTO SCORES VALUES ('distance', 21, 100, 1)");
    {
        auto store = provider.open("AppData");
        EXPECT_EQ(boardTexts(*store, "distance"), std::vector<std::string>{"21@100"});
        store->addScore("distance", 30, 200, 10);
        EXPECT_TRUE(store->flush());
    }
    EXPECT_EQ(boardTexts(*provider.open("AppData"), "distance"),
              (std::vector<std::string>{"30@200", "21@100"}));
    EXPECT_EQ(schema(), (std::vector<std::string>{"table SCORES", "table entries"}));
    EXPECT_TRUE(diagnostics().empty());
}

} // namespace
